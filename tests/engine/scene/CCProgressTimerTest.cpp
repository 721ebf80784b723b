/*
 * Runs a progress timer over solid red sprites and checks the geometry it builds, both as vertex
 * positions scaled to the unit square and as draw counts and pixels read back from the frame. A
 * timer takes its sprite first, then type, midpoint and change rate, and the change of percentage
 * that follows builds the vertices the tests compare. The reversed direction comes from a small
 * subclass.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"

namespace {

using fixtures::Rgba;
using CCProgressTimerTest = SpriteGLTest;

constexpr Rgba kRed = {255, 0, 0, 255};
constexpr float kW = 40;
constexpr float kH = 20;

// The vertex positions as points of the sprite's unit square.
std::vector<CCPoint> unitVertices(CCProgressTimer* timer)
{
    // Dividing by kW and kH fits only a 40 x 20 sprite, so a test with another size has to compare
    // raw vertices.
    std::vector<CCPoint> out;
    for (int i = 0; i < timer->getVertexDataCount(); ++i) {
        const ccVertex2F v = timer->getVertexData()[i].vertices;
        out.emplace_back(v.x / kW, v.y / kH);
    }
    return out;
}

// The direction is a plain field that only a subclass sets, before the first update.
class ReversedTimer : public CCProgressTimer
{
public:
    static CCProgressTimer* create(CCSprite* sprite)
    {
        auto* timer = new ReversedTimer();
        timer->initWithSprite(sprite);
        // Set while the timer still has no vertices, so its first fan or bar is already built in
        // reverse.
        timer->m_bReverseDirection = true;
        timer->autorelease();
        return timer;
    }
};

void expectVertices(CCProgressTimer* timer, const std::vector<CCPoint>& expected)
{
    const std::vector<CCPoint> got = unitVertices(timer);
    // A fatal failure leaves only this helper, which keeps the loop from indexing past the shorter
    // list; the calling test carries on.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-5f);
    }
}

TEST_F(CCProgressTimerTest, RadialSweepsFanFromTwelveOClock)
{
    CCSprite* sprite = CCSprite::createWithTexture(rawTexture(40, 20, fixtures::solid(40, 20, kRed)));
    CCProgressTimer* timer = CCProgressTimer::create(sprite);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getType(), kCCProgressTimerTypeRadial);
    EXPECT_TRUE(timer->getContentSize().equals(CCSize(kW, kH)));
    // Nothing to draw until the percentage moves.
    EXPECT_EQ(timer->getVertexDataCount(), 0);
    EXPECT_EQ(drawFrame(timer), 0u);

    const CCPoint mid(0.5f, 0.5f);
    const CCPoint top(0.5f, 1);
    struct Case
    {
        float percentage;
        bool reversed;
        std::vector<CCPoint> fan;
    };
    // The angle is measured in the unit square, not in the sprite's pixels. 56.25 percent reversed
    // is 202.5 degrees anticlockwise, 22.5 past the bottom centre, so the edge is met at x = 0.5 +
    // 0.5 * tan(22.5) = 0.7071. Corners passed on the way become fan vertices; at 0 percent none
    // are, and the end falls on the top again.
    const Case cases[] = {
        {25, false, {mid, top, {1, 1}, {1, 0.5f}}},
        {100, false, {mid, top, {1, 1}, {1, 0}, {0, 0}, {0, 1}, top}},
        {0, false, {mid, top, top}},
        {25, true, {mid, top, {0, 1}, {0, 0.5f}}},
        {56.25f, true, {mid, top, {0, 1}, {0, 0}, {0.70710678f, 0}}},
    };
    CCProgressTimer* reversed = ReversedTimer::create(sprite);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percentage << (c.reversed ? " reversed" : ""));
        CCProgressTimer* shown = c.reversed ? reversed : timer;
        // An unchanged percentage rebuilds nothing, so each case first moves to a different value.
        // Without the detour through 1, a 0 case on a fresh timer would find no vertices at all.
        shown->setPercentage(c.percentage == 0 ? 1 : 0);
        shown->setPercentage(c.percentage);
        expectVertices(shown, c.fan);
        EXPECT_EQ(drawFrame(shown), 1u);
    }
}

TEST_F(CCProgressTimerTest, ABarShowsItsPartOfTheSpriteAndTheReversedBarTheRest)
{
    CCSprite* sprite = CCSprite::createWithTexture(rawTexture(40, 20, fixtures::solid(40, 20, kRed)));
    CCProgressTimer* timer = CCProgressTimer::create(sprite);
    timer->setType(kCCProgressTimerTypeBar);
    timer->setMidpoint(CCPoint(0, 0));
    // A zero rate on an axis keeps the sprite's full extent there, so this bar grows from the left
    // edge at full height.
    timer->setBarChangeRate(CCPoint(1, 0));
    timer->setPercentage(30);
    // Lower-left corner at (10, 10).
    timer->setPosition(CCPoint(30, 20));
    expectVertices(timer, {{0, 1}, {0, 0}, {0.3f, 1}, {0.3f, 0}});

    // The sprite spans x 10 to 50 and y 10 to 30. 30 percent of 40 is 12, so red ends at x = 22,
    // between the samples at 21 and 23.
    EXPECT_EQ(drawFrame(timer), 1u);
    const GLPixel red{255, 0, 0, 255};
    const GLPixel black{0, 0, 0, 255};
    EXPECT_EQ(readPixel(11, 12), red);
    EXPECT_EQ(readPixel(21, 28), red);
    EXPECT_EQ(readPixel(23, 20), black);
    EXPECT_EQ(readPixel(45, 20), black);

    CCProgressTimer* reversed = ReversedTimer::create(sprite);
    reversed->setType(kCCProgressTimerTypeBar);
    reversed->setMidpoint(CCPoint(0, 0));
    reversed->setBarChangeRate(CCPoint(1, 0));
    reversed->setPercentage(30);
    reversed->setPosition(CCPoint(30, 20));
    // The reversed bar needs eight vertices and two draw calls, and the pixels swap: black up to x
    // = 22, red from there to 50.
    ASSERT_EQ(reversed->getVertexDataCount(), 8);
    EXPECT_EQ(drawFrame(reversed), 2u);
    EXPECT_EQ(readPixel(11, 12), black);
    EXPECT_EQ(readPixel(21, 28), black);
    EXPECT_EQ(readPixel(23, 20), red);
    EXPECT_EQ(readPixel(48, 28), red);

    // The centred bar at half: a quarter to three quarters on both axes.
    timer->setMidpoint(CCPoint(0.5f, 0.5f));
    // With both rates at 1, 50 percent halves each side, leaving a quarter of the area.
    timer->setBarChangeRate(CCPoint(1, 1));
    timer->setPercentage(50);
    expectVertices(timer, {{0.25f, 0.75f}, {0.25f, 0.25f}, {0.75f, 0.75f}, {0.75f, 0.25f}});
}

TEST_F(CCProgressTimerTest, UpdatesRebuildOnlyWhatChanged)
{
    CCSprite* sprite = CCSprite::createWithTexture(rawTexture(40, 20, fixtures::solid(40, 20, kRed)));
    CCProgressTimer* timer = CCProgressTimer::create(sprite);
    // The first corner lies at 45 degrees, or 12.5 percent, so 5 and 10 percent both give a fan of
    // three vertices.
    timer->setPercentage(5);
    const ccV2F_C4B_T2F* data = timer->getVertexData();
    // Copied by value because the update to 10 percent writes into the same buffer; x goes from
    // about 26.5 to 34.5.
    const ccVertex2F first = data[2].vertices;
    // Same value: nothing rebuilt. Same corner span: only the last vertex moves.
    timer->setPercentage(5);
    timer->setPercentage(10);
    EXPECT_EQ(timer->getVertexData(), data);
    EXPECT_GT(timer->getVertexData()[2].vertices.x, first.x);
    EXPECT_EQ(timer->getVertexDataCount(), 3);
    EXPECT_EQ(timer->getVertexData()[0].colors.r, 255);

    // Values outside 0 to 100 are clamped, midpoints outside the unit square too.
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100.0f);
    timer->setMidpoint(CCPoint(-1, 2));
    EXPECT_TRUE(timer->getMidpoint().equals(CCPoint(0, 1)));

    // A new type drops the geometry until the next change of percentage.
    timer->setType(kCCProgressTimerTypeBar);
    EXPECT_EQ(timer->getVertexDataCount(), 0);
    EXPECT_EQ(drawFrame(timer), 0u);
    // Has to differ from the clamped 100 still stored, or the bar would not be built.
    timer->setPercentage(40);
    EXPECT_EQ(drawFrame(timer), 1u);
}

TEST_F(CCProgressTimerTest, ARotatedTextureRectangleSwapsTheAxesOfTextureCoordinates)
{
    CCTexture2D* texture = rawTexture(64, 64, fixtures::solid(64, 64, kRed));
    auto* sprite = new CCSprite();
    ASSERT_TRUE(sprite->initWithTexture(texture, CCRect(0, 0, 20, 40), true));
    sprite->autorelease();
    CCProgressTimer* timer = CCProgressTimer::create(sprite);
    timer->setType(kCCProgressTimerTypeBar);
    timer->setMidpoint(CCPoint(0, 0));
    timer->setBarChangeRate(CCPoint(1, 0));
    timer->setPercentage(30);

    // Vertex 3 is the point (0.3, 0): on a rotated rectangle it samples (0, 0.3) of the quad.
    const ccV3F_C4B_T2F_Quad& quad = sprite->getQuad();
    const ccTex2F tex = timer->getVertexData()[3].texCoords;
    EXPECT_FLOAT_EQ(tex.u, quad.bl.texCoords.u);
    // Going 0.3 along x moves v by 0.3 of its range and leaves u alone; without rotation u would
    // move instead.
    EXPECT_FLOAT_EQ(tex.v, quad.bl.texCoords.v * 0.7f + quad.tr.texCoords.v * 0.3f);
}

}  // namespace
