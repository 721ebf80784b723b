/*
 * Checks what the quad particle system hands to OpenGL: indices, corners, colours, texture
 * coordinates, the blend pair and the buffers behind them. Some tests build a tCCParticle by hand,
 * set the particle index and call updateQuadWithParticle, which keeps emission and time out of the
 * result. Others let addParticle or update give birth to particles, then read back quads, pixels
 * or counted GL calls. Setters for life, size and colour come before a birth, because a new
 * particle takes these from the settings of that moment.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine.h"
#include "engine/scene/particles/ParticleTestSupport.h"
#include "support/AllocationCounter.h"
#include "support/GLCallCounter.h"

namespace {

constexpr ccColor4F kWhite = {1, 1, 1, 1};

class CCParticleSystemQuadTest : public ParticleGLTest
{
protected:
    // A textured system at (40, 30) with ten live particles spread along x.
    ParticleProbe* tenParticles()
    {
        ParticleProbe* system = make(10);
        system->setTexture(rawTexture(2, 2, fixtures::solid(2, 2, {255, 255, 255, 255})));
        system->setPosition(CCPoint(40, 30));
        system->setStartColor({1, 0, 0, 1});
        system->setEndColor({1, 0, 0, 1});
        system->setStartSize(6);
        system->setEndSize(kCCParticleStartSizeEqualToEndSize);
        system->setLife(100);
        for (int i = 0; i < 10; ++i) {
            // Centres land at x = 40 - 36 = 4, then 12, 20 and so on up to 76. With size 6 the
            // squares leave gaps of 2, and a probe at (4, 30) hits the middle of the first one.
            system->setSourcePosition(CCPoint(8.0f * i - 36, 0));
            system->addParticle();
        }
        return system;
    }
};

TEST_F(CCParticleSystemQuadTest, IndicesMakeTwoTrianglesPerQuad)
{
    ParticleProbe* system = make(3);
    // Quad n uses vertices 4n to 4n + 3. The second triangle, 3-2-1, shares the edge between
    // vertices 1 and 2 with the first, so six indices cover four vertices.
    const std::vector<GLushort> expected = {0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5, 8, 9, 10, 11, 10, 9};
    EXPECT_EQ(std::vector<GLushort>(system->indices(), system->indices() + 18), expected);
}

TEST_F(CCParticleSystemQuadTest, QuadCornersFollowSizePositionAndRotation)
{
    const struct
    {
        float rotation;
        // Opposite corners of a square of side 10 around (100, 50). At 90 degrees the bottom-left
        // offset (-5, -5) turns clockwise to (-5, 5), which gives (95, 55).
        CCPoint bl, tr;
    } cases[] = {
        {0, CCPoint(95, 45), CCPoint(105, 55)},
        // A quarter turn clockwise.
        {90, CCPoint(95, 55), CCPoint(105, 45)},
        {-90, CCPoint(105, 45), CCPoint(95, 55)},
    };
    ParticleProbe* system = make(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        tCCParticle particle = {};
        particle.size = 10;
        particle.rotation = c.rotation;
        // The hook writes the quad at the particle index, so the index has to point at the quad
        // read back below.
        system->setParticleIndex(0);
        system->updateQuadWithParticle(&particle, CCPoint(100, 50));
        const ccV3F_C4B_T2F_Quad& quad = system->quad(0);
        EXPECT_NEAR(quad.bl.vertices.x, c.bl.x, 1e-4);
        EXPECT_NEAR(quad.bl.vertices.y, c.bl.y, 1e-4);
        EXPECT_NEAR(quad.tr.vertices.x, c.tr.x, 1e-4);
        EXPECT_NEAR(quad.tr.vertices.y, c.tr.y, 1e-4);
    }
}

TEST_F(CCParticleSystemQuadTest, CornerColourIsPremultipliedWhenOpacityModifiesRGB)
{
    const struct
    {
        bool premultiply;
        // Bytes are truncated, not rounded: 0.5 * 255 = 127.5 becomes 127. With premultiplying,
        // green is 0.5 * 0.5 * 255 = 63.75, so 63; alpha is the same either way.
        ccColor4B expected;
    } cases[] = {
        {true, {127, 63, 0, 127}},
        {false, {255, 127, 0, 127}},
    };
    ParticleProbe* system = make(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.premultiply);
        tCCParticle particle = {};
        particle.color = {1, 0.5f, 0, 0.5f};
        system->setOpacityModifyRGB(c.premultiply);
        system->setParticleIndex(0);
        system->updateQuadWithParticle(&particle, CCPoint(0, 0));
        const ccV3F_C4B_T2F_Quad& quad = system->quad(0);
        for (const ccV3F_C4B_T2F* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
            EXPECT_EQ(std::memcmp(&corner->colors, &c.expected, sizeof(ccColor4B)), 0);
        }
    }
}

TEST_F(CCParticleSystemQuadTest, TextureRectGivesEveryQuadItsCoordinates)
{
    ParticleProbe* system = make(4);
    CCTexture2D* texture = rawTexture(64, 64, fixtures::solid(64, 64, {255, 255, 255, 255}));
    system->setTexture(texture);
    expectTex(system->quad(3).bl, 0, 1);
    expectTex(system->quad(3).tr, 1, 0);

    // In a 64-pixel texture the rect spans u from 16 / 64 = 0.25 to 32 / 64 = 0.5, and v from 0 to
    // 32 / 64 = 0.5.
    system->setTextureWithRect(texture, CCRect(16, 0, 16, 32));
    expectTex(system->quad(0).tl, 0.25f, 0);
    expectTex(system->quad(0).br, 0.5f, 0.5f);

    // Growing keeps them for the new quads; the live particles die at the next update.
    system->setLife(10);
    system->addParticle();
    system->setTotalParticles(6);
    EXPECT_EQ(system->getTotalParticles(), 6u);
    // First index of the sixth quad: five quads of four vertices precede it, so 5 * 4 = 20.
    EXPECT_EQ(system->indices()[5 * 6], 20);
    expectTex(system->quad(5).tl, 0.25f, 0);
    expectTex(system->quad(5).br, 0.5f, 0.5f);
    system->updateWithNoTime();
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(CCParticleSystemQuadTest, EachFrameUploadsOnceAndDrawsOnce)
{
    folder.write("star.png", twoToneImage());
    ParticleProbe* system =
        load(folder.write("fire.plist", basicPlist(50, 0.5f, 4, kWhite).text("textureFileName", "star.png").xml()));
    ASSERT_NE(system, nullptr);

    GLCallCounter calls;
    // Forty frames are about 0.67 seconds, longer than the life of 0.5, so the index count is
    // checked both while the system fills and once particles die.
    for (int frame = 0; frame < 40; ++frame) {
        system->update(1.0f / 60);
        EXPECT_EQ(drawFrame(system), 1u);
        EXPECT_EQ(GLCallCounter::lastDrawElementsCount(), static_cast<GLsizei>(system->particleIndex() * 6));
    }
    EXPECT_EQ(calls.drawElements(), 40u);
    EXPECT_EQ(calls.bufferSubData(), 40u);
    EXPECT_GT(system->getParticleCount(), 20u);
}

TEST_F(CCParticleSystemQuadTest, SteadyFramesAllocateNothing)
{
    ParticleProbe* system = make(1000);
    system->setTexture(rawTexture(2, 2, fixtures::solid(2, 2, {255, 255, 255, 255})));
    system->setDuration(kCCParticleDurationInfinity);
    // 100 births per frame at 60 frames per second. With lives of 0.05 to 0.15 seconds at most
    // about 900 are alive, below the capacity of 1000, so the capacity does not hold births back.
    system->setEmissionRate(6000);
    system->setLife(0.1f);
    system->setLifeVar(0.05f);
    system->setSpeed(30);
    system->setAngleVar(180);
    system->setStartSize(3);
    system->setStartSpinVar(90);
    system->setStartColor(kWhite);
    system->setEndColor(kWhite);
    system->setPosition(CCPoint(60, 40));
    // Warm-up: GL objects and program state exist afterwards.
    for (int frame = 0; frame < 5; ++frame) {
        system->update(1.0f / 60);
        drawFrame(system);
    }

    AllocationCounter allocations;
    for (int frame = 0; frame < 60; ++frame) {
        system->update(1.0f / 60);
        // Calls draw itself instead of the drawFrame helper, so the helper's own work stays out of
        // the count.
        system->draw();
    }
    EXPECT_EQ(allocations.count(), 0u);
    // Particles were born and died meanwhile.
    EXPECT_GT(system->getParticleCount(), 100u);
}

TEST_F(CCParticleSystemQuadTest, ComingBackToTheForegroundRebuildsTheGLObjects)
{
    ParticleProbe* system = tenParticles();
    EXPECT_TRUE(CCNotificationCenter::sharedNotificationCenter()->observerExisted(system,
                                                                                  "event_come_to_foreground"));
    system->updateWithNoTime();
    drawFrame(system);
    const std::vector<GLPixel> before = readRegion(0, 20, 128, 20);
    EXPECT_EQ(readPixel(4, 30), (GLPixel{255, 0, 0, 255}));
    const std::vector<ccV3F_C4B_T2F_Quad> quads(system->quads(), system->quads() + 10);
    const std::vector<tCCParticle> particles(system->particles(), system->particles() + 10);

    // What a lost context leaves: names that no longer hold anything.
    ccGLBindVAO(0);
    const GLuint vertexArray = system->vertexArray();
    glDeleteVertexArraysOES(1, &vertexArray);
    glDeleteBuffers(2, system->buffers());
    // Guards the test itself: had the deletion not taken effect, the checks after the rebuild
    // would pass for nothing.
    ASSERT_FALSE(glIsBuffer(system->buffers()[0]));

    // As the notification centre delivers "event_come_to_foreground" to its observers.
    system->listenBackToForeground(nullptr);
    // glIsBuffer holds for a name once it has been bound, so names that were merely reserved would
    // fail here.
    EXPECT_TRUE(glIsBuffer(system->buffers()[0]));
    EXPECT_TRUE(glIsBuffer(system->buffers()[1]));
    EXPECT_EQ(system->getParticleCount(), 10u);
    // The arrays in main memory outlive the GL objects, so the rebuild must leave them as they
    // were.
    EXPECT_EQ(std::memcmp(quads.data(), system->quads(), sizeof(ccV3F_C4B_T2F_Quad) * 10), 0);
    EXPECT_EQ(std::memcmp(particles.data(), system->particles(), sizeof(tCCParticle) * 10), 0);

    // Drawn from the rebuilt buffers without another update.
    drawFrame(system);
    EXPECT_EQ(readRegion(0, 20, 128, 20), before);
}

TEST_F(CCParticleSystemQuadTest, SystemWithoutTextureDrawsPlainColouredSquares)
{
    ParticleProbe* system = load(folder.write(
        "bare.plist", basicPlist(2, 2, 10, {1, 1, 0, 1}).text("textureFileName", "missing.png").xml()));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTexture(), nullptr);
    // Two particles over a life of 2 seconds make one birth per second, so 1.5 seconds yield
    // exactly one.
    system->update(1.5f);
    ASSERT_EQ(system->getParticleCount(), 1u);
    EXPECT_EQ(drawFrame(system), 1u);
    EXPECT_EQ(readPixel(40, 30), (GLPixel{255, 255, 0, 255}));
    EXPECT_EQ(readPixel(40, 40), (GLPixel{0, 0, 0, 255}));
}

TEST_F(CCParticleSystemQuadTest, BlendFunctionAdaptsToTheTexturesAlpha)
{
    CCTexture2D* straight = rawTexture(2, 2, fixtures::solid(2, 2, {255, 255, 255, 255}));
    CCTexture2D* premultiplied = pngTexture(2, 2, fixtures::solid(2, 2, {255, 255, 255, 128}));
    ASSERT_TRUE(premultiplied->hasPremultipliedAlpha());
    const ccBlendFunc normal = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    const ccBlendFunc straightAlpha = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    const ccBlendFunc additive = {GL_SRC_ALPHA, GL_ONE};
    const struct
    {
        const char* name;
        ccBlendFunc before;
        CCTexture2D* texture;
        ccBlendFunc after;
        bool opacityModifyRGB;
    } cases[] = {
        {"straight alpha", normal, straight, straightAlpha, false},
        {"premultiplied", normal, premultiplied, normal, true},
        // A pair other than the default is kept.
        {"additive", additive, premultiplied, additive, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleProbe* system = make(1);
        // Comes before setTexture, which adapts the pair it finds in place; the other way round
        // this call would overwrite the result.
        system->setBlendFunc(c.before);
        system->setTexture(c.texture);
        EXPECT_EQ(system->getBlendFunc().src, c.after.src);
        EXPECT_EQ(system->getBlendFunc().dst, c.after.dst);
        EXPECT_EQ(system->isOpacityModifyRGB(), c.opacityModifyRGB);
    }

    ParticleProbe* system = make(1);
    system->setTexture(straight);
    system->setBlendAdditive(true);
    EXPECT_TRUE(system->isBlendAdditive());
    system->setBlendAdditive(false);
    // Leaving additive blending derives the pair from the current texture instead of restoring a
    // remembered one: source alpha for the straight texture, one for the premultiplied.
    EXPECT_EQ(system->getBlendFunc().src, static_cast<GLenum>(GL_SRC_ALPHA));
    system->setTexture(premultiplied);
    system->setBlendAdditive(false);
    EXPECT_EQ(system->getBlendFunc().src, static_cast<GLenum>(GL_ONE));
    EXPECT_FALSE(system->isBlendAdditive());
}

}  // namespace
