#include <gtest/gtest.h>

#include <vector>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"
#include "support/AllocationCounter.h"

namespace {

using fixtures::Rgba;

constexpr Rgba kRed = {255, 0, 0, 255};
constexpr Rgba kGreen = {0, 255, 0, 255};
const GLPixel kRedPixel = {255, 0, 0, 255};
const GLPixel kGreenPixel = {0, 255, 0, 255};
const GLPixel kBluePixel = {0, 0, 255, 255};

class CCQuadQueueTest : public SpriteGLTest
{
protected:
    void SetUp() override
    {
        SpriteGLTest::SetUp();
        red = rawTexture(8, 8, fixtures::solid(8, 8, kRed));
        green = rawTexture(8, 8, fixtures::solid(8, 8, kGreen));
        parent = new CCNode();
        parent->init();
        parent->autorelease();
    }

    // An 8 x 8 sprite whose bottom-left corner is at (x, y).
    CCSprite* add(CCTexture2D* texture, float x, float y)
    {
        CCSprite* sprite = CCSprite::createWithTexture(texture);
        sprite->setAnchorPoint(CCPoint(0, 0));
        sprite->setPosition(CCPoint(x, y));
        parent->addChild(sprite);
        return sprite;
    }

    CCTexture2D* red = nullptr;
    CCTexture2D* green = nullptr;
    CCNode* parent = nullptr;
};

TEST_F(CCQuadQueueTest, SpritesOfOneTextureInARowTakeOneDrawEachInItsOwnPlace)
{
    add(red, 10, 10);
    CCSprite* moved = add(red, 40, 10);
    moved->setScale(2);
    moved->setRotation(90);

    EXPECT_EQ(drawFrame(parent), 1u);
    EXPECT_EQ(CCQuadQueue::pending(), 0u);
    EXPECT_EQ(readPixel(12, 12), kRedPixel);
    // Turned a quarter about its corner and doubled: it covers x 40..56, y -6..10 below the corner.
    EXPECT_EQ(readPixel(48, 4), kRedPixel);
    EXPECT_EQ(readPixel(48, 14), (GLPixel{0, 0, 0, 255}));
}

TEST_F(CCQuadQueueTest, AChangeOfTextureOrAnotherKindOfDrawSendsTheQueueFirstSoOverlapsKeepTheirOrder)
{
    // Each one overlaps the one before by half: what is on top shows the order kept.
    add(red, 10, 10);
    add(green, 14, 10);
    add(red, 18, 10);
    EXPECT_EQ(drawFrame(parent), 3u);
    EXPECT_EQ(readPixel(15, 12), kGreenPixel);
    EXPECT_EQ(readPixel(19, 12), kRedPixel);

    parent->removeAllChildren();
    add(red, 10, 10);
    CCLayerColor* layer = CCLayerColor::create(ccColor4B{0, 0, 255, 255}, 8, 8);
    layer->setPosition(CCPoint(14, 10));
    parent->addChild(layer);
    add(red, 18, 10);
    EXPECT_EQ(drawFrame(parent), 3u);
    EXPECT_EQ(readPixel(11, 12), kRedPixel);
    EXPECT_EQ(readPixel(15, 12), kBluePixel);
    EXPECT_EQ(readPixel(19, 12), kRedPixel);
}

TEST_F(CCQuadQueueTest, ALaterSpriteJoinsTheDrawOfItsStatePastQuadsThatDoNotReachIt)
{
    struct Case
    {
        float secondRedX;
        unsigned int draws;
    };
    // The green covers x 30..38: apart from it the second red joins the first; touching or
    // overlapping it, the red keeps its own draw after the green.
    for (const Case& c : {Case{50, 2}, Case{38, 3}, Case{34, 3}}) {
        parent->removeAllChildren();
        add(red, 10, 10);
        add(green, 30, 10);
        add(red, c.secondRedX, 10);
        EXPECT_EQ(drawFrame(parent), c.draws) << c.secondRedX;
        EXPECT_EQ(readPixel(12, 12), kRedPixel);
        EXPECT_EQ(readPixel(31, 12), kGreenPixel) << c.secondRedX;
        EXPECT_EQ(readPixel(static_cast<int>(c.secondRedX) + 1, 12), kRedPixel) << c.secondRedX;
    }
}

TEST_F(CCQuadQueueTest, ALabelOfACharacterMapJoinsTheQueueInItsColour)
{
    CCLabelAtlas* label = new CCLabelAtlas();
    ASSERT_TRUE(label->initWithString("00", green, 4, 8, '0'));
    label->autorelease();
    label->setPosition(CCPoint(30, 10));
    label->setColor(ccColor3B{0, 128, 0});
    add(red, 10, 10);
    parent->addChild(label);
    add(red, 50, 10);
    // The reds in one draw, the label in another.
    EXPECT_EQ(drawFrame(parent), 2u);
    EXPECT_EQ(readPixel(51, 12), kRedPixel);
    const GLPixel tinted = readPixel(31, 12);
    EXPECT_EQ(tinted.r, 0);
    EXPECT_NEAR(tinted.g, 128, 1);
}

// Every sprite and label asks which program it draws with every frame: a frame that changes
// nothing must not allocate (opaque, framed and label quads alike).
TEST_F(CCQuadQueueTest, ASteadyFrameAllocatesNothing)
{
    std::vector<fixtures::Rgba> framed = fixtures::solid(8, 8, kRed);
    for (int y = 2; y < 6; ++y) {
        for (int x = 2; x < 6; ++x) framed[static_cast<size_t>(y * 8 + x)] = {0, 0, 0, 0};
    }
    CCTexture2D* frame = pngTexture(8, 8, framed);
    ASSERT_GT(frame->getClearRect().size.width, 0);
    add(red, 10, 10);
    add(frame, 30, 10)->setScale(2);
    add(green, 50, 10);
    CCLabelAtlas* label = new CCLabelAtlas();
    ASSERT_TRUE(label->initWithString("00", green, 4, 8, '0'));
    label->autorelease();
    label->setPosition(CCPoint(70, 10));
    parent->addChild(label);
    drawFrame(parent);
    drawFrame(parent);
    AllocationCounter counter;
    drawFrame(parent);
    EXPECT_EQ(counter.count(), 0u);
}

TEST_F(CCQuadQueueTest, ASpriteDrawnOutsideAnyVisitReachesTheFramebufferAtOnce)
{
    CCSprite* sprite = add(red, 10, 10);
    gl().clear(0, 0, 0, 1);
    kmGLPushMatrix();
    sprite->transform();
    sprite->draw();
    kmGLPopMatrix();
    EXPECT_EQ(CCQuadQueue::pending(), 0u);
    EXPECT_EQ(readPixel(12, 12), kRedPixel);
}

}  // namespace
