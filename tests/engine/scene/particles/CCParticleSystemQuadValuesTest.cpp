/*
 * Pins down numbers where a rough check would miss an error: colour bytes at the edges of their
 * range, corner positions to the last bit, and accelerations applied singly. The colour and corner
 * tests call updateQuadWithParticle on a hand-built particle and compare the quad at index 0; the
 * acceleration test runs one real update on a particle born from the settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine.h"
#include "engine/scene/particles/ParticleTestSupport.h"

namespace {

using CCParticleSystemQuadValuesTest = ParticleGLTest;

TEST_F(CCParticleSystemQuadValuesTest, ColourChannelsArePinnedToTheByteRangeAndTruncated)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        // Each channel is scaled by 255 and cut off: 0.999 gives 254.745, so 254, and 0.00392
        // gives 0.9996, so 0, while 0.00393 just reaches 1. With premultiplying, red 0.5 at alpha
        // 1.5 is 0.75, so 191. A NaN alpha spreads to the colours through the product, hence 255
        // in all four.
        ccColor4F colour;
        bool premultiply;
        ccColor4B expected;
    } cases[] = {
        {{0.5f, 0.999f, 1.0f, 0.0f}, false, {127, 254, 255, 0}},
        {{-0.5f, 1.5f, -inf, inf}, false, {0, 255, 0, 255}},
        // NaN takes the upper bound.
        {{nan, 0.25f, nan, 0.75f}, false, {255, 63, 255, 191}},
        {{-0.0f, 1e-9f, 0.00392f, 0.00393f}, false, {0, 0, 0, 1}},
        // The channels are multiplied by alpha before pinning; alpha itself is pinned alone.
        {{1.0f, 0.5f, 2.0f, 0.5f}, true, {127, 63, 255, 127}},
        {{0.5f, -1.0f, 1.0f, 1.5f}, true, {191, 0, 255, 255}},
        {{0.5f, 0.5f, 0.5f, nan}, true, {255, 255, 255, 255}},
    };
    ParticleProbe* system = make(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colour.r << " " << c.colour.g << " " << c.colour.b << " "
                                        << c.colour.a << (c.premultiply ? " premultiplied" : ""));
        tCCParticle particle = {};
        particle.color = c.colour;
        system->setOpacityModifyRGB(c.premultiply);
        system->setParticleIndex(0);
        system->updateQuadWithParticle(&particle, CCPoint(0, 0));
        const ccV3F_C4B_T2F_Quad& quad = system->quad(0);
        for (const ccV3F_C4B_T2F* corner : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
            EXPECT_EQ(corner->colors.r, c.expected.r);
            EXPECT_EQ(corner->colors.g, c.expected.g);
            EXPECT_EQ(corner->colors.b, c.expected.b);
            EXPECT_EQ(corner->colors.a, c.expected.a);
        }
    }
}

// Every corner is the centre plus its own offset turned, to the last bit: a quicker way of
// writing the corners must not move any of them.
TEST_F(CCParticleSystemQuadValuesTest, TurnedCornersAreTheCentrePlusEachOffsetTurned)
{
    ParticleProbe* system = make(1);
    const CCPoint centre(123.375f, -47.8f);
    for (const float size : {1.0f, 6.5f, 33.3f}) {
        // Includes 1e4, many full turns, so reducing the angle to one turn beforehand could show
        // up as a changed bit.
        for (const float rotation : {0.5f, 30.0f, 45.0f, 123.4f, -77.7f, 359.0f, 1e4f}) {
            SCOPED_TRACE(testing::Message() << "size " << size << " rotation " << rotation);
            tCCParticle particle = {};
            particle.size = size;
            particle.rotation = rotation;
            system->setParticleIndex(0);
            system->updateQuadWithParticle(&particle, centre);

            // Stays in float throughout, because double intermediates would round differently and
            // break the exact comparison below. The minus makes a positive rotation clockwise.
            const float h = size * 0.5f;
            const float r = -rotation * 0.017453292f;
            const float cr = cosf(r);
            const float sr = sinf(r);
            const struct
            {
                const ccV3F_C4B_T2F* corner;
                float dx, dy;
            } corners[] = {{&system->quad(0).bl, -h, -h},
                           {&system->quad(0).br, h, -h},
                           {&system->quad(0).tr, h, h},
                           {&system->quad(0).tl, -h, h}};
            for (const auto& k : corners) {
                const float x = centre.x + k.dx * cr - k.dy * sr;
                const float y = centre.y + k.dx * sr + k.dy * cr;
                EXPECT_EQ(k.corner->vertices.x, x) << "offset " << k.dx << ", " << k.dy;
                EXPECT_EQ(k.corner->vertices.y, y) << "offset " << k.dx << ", " << k.dy;
            }
        }
    }
}

// Radial and tangential acceleration each work without the other.
TEST_F(CCParticleSystemQuadValuesTest, RadialOrTangentialAccelerationAloneStillActs)
{
    // Gravity takes 1 off y in each case, so it is seen to act even when both accelerations are
    // zero. From the emitter, the particle at (10, 0) lies along +x: in one second radial 5 moves
    // it to x = 15, and tangential 2 lifts it by 2, so y is 2 - 1 = 1.
    const struct
    {
        const char* name;
        float radial, tangential;
        CCPoint expected;
    } cases[] = {
        {"radial alone", 5, 0, CCPoint(15, -1)},
        {"tangential alone", 0, 2, CCPoint(10, 1)},
        {"neither", 0, 0, CCPoint(10, -1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleProbe* system = make(1);
        system->setLife(10);
        system->setGravity(CCPoint(0, -1));
        system->setSourcePosition(CCPoint(10, 0));
        system->setRadialAccel(c.radial);
        system->setTangentialAccel(c.tangential);
        ASSERT_TRUE(system->addParticle());
        system->update(1.0f);
        EXPECT_NEAR(system->particle(0).pos.x, c.expected.x, 1e-4);
        EXPECT_NEAR(system->particle(0).pos.y, c.expected.y, 1e-4);
    }
}

}  // namespace
