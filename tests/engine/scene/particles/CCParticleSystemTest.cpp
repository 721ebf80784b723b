/*
 * Takes particle systems through their life: loading from a property list, birth with random
 * variation, movement, death, removal from the parent, and refusal of bad input. Time passes in
 * chosen steps of update or of the scheduler, so counts and positions can be worked out by hand.
 * Births draw from the global rand() sequence, and the test of their order reseeds it to replay
 * known values. The texture cache and the search paths are shared as well, so tests look textures
 * up by key and put changed paths back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine.h"
#include "engine/scene/particles/ParticleTestSupport.h"
#include "support/GLCallCounter.h"

namespace {

constexpr ccColor4F kWhite = {1, 1, 1, 1};

// The engine's draw in [-1, 1] from one rand() value.
float minus1To1(int value)
{
    // 0 maps to -1, and a value near 2^31 maps to about 1, because the factor is roughly 1 / 2^31.
    return 2.0f * (static_cast<float>(value) * 4.656613e-10f) - 1.0f;
}

// Search paths for the scope of a test.
class ScopedSearchPaths
{
public:
    // The current paths are saved in the initialiser list, before the body replaces them.
    explicit ScopedSearchPaths(const std::vector<std::string>& paths)
        : m_previous(CCFileUtils::sharedFileUtils()->getSearchPaths())
    {
        CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
    }
    ~ScopedSearchPaths()
    {
        CCFileUtils::sharedFileUtils()->setSearchPaths(m_previous);
        // Drops cached lookups too, so that a name resolved under the temporary paths is not
        // served to a later test.
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    // A copy would restore the paths a second time, possibly over newer ones.
    ScopedSearchPaths(const ScopedSearchPaths&) = delete;
    ScopedSearchPaths& operator=(const ScopedSearchPaths&) = delete;

private:
    std::vector<std::string> m_previous;
};

class CCParticleSystemTest : public ParticleGLTest
{
protected:
    CCTextureCache* textures() { return CCTextureCache::sharedTextureCache(); }
};

TEST_F(CCParticleSystemTest, PlistWithFileOrInlineTextureLoadsAndDraws)
{
    const std::string png = twoToneImage();
    folder.write("star.png", png);
    const struct
    {
        const char* name;
        const char* textureFileName;
        // Empty for the case that reads the image from disk; the key is then left out of the
        // plist.
        std::string inlineData;
    } cases[] = {
        {"file", "star.png", ""},
        {"inline gzip", "inline_gzip.png", base64Encode(fixtures::gzip(png))},
        {"inline zlib", "inline_zlib.png", base64Encode(zlibBytes(png))},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two particles with a life of 2 seconds give the rate of 1 per second checked below.
        ParticlePlist plist = basicPlist(2, 2.0f, 16.0f, kWhite).text("textureFileName", c.textureFileName);
        if (!c.inlineData.empty()) plist.text("textureImageData", c.inlineData);
        const std::string path = folder.write(std::string(c.name) + ".plist", plist.xml());

        CCParticleSystemQuad* system = track(CCParticleSystemQuad::create(path.c_str()));
        ASSERT_NE(system, nullptr);
        ASSERT_NE(system->getTexture(), nullptr);
        // Found beside the plist, or cached under that name when it came inline.
        EXPECT_EQ(system->getTexture(), textures()->textureForKey(folder.file(c.textureFileName).c_str()));
        EXPECT_EQ(system->getTexture()->getPixelsWide(), 8u);
        // The decoded PNG is premultiplied, so the default blend pair stays and colours follow.
        EXPECT_TRUE(system->isOpacityModifyRGB());
        EXPECT_EQ(system->getBlendFunc().src, static_cast<GLenum>(GL_ONE));
        EXPECT_FLOAT_EQ(system->getEmissionRate(), 1.0f);
        EXPECT_EQ(system->getPosition().x, 40.0f);

        // Passes one emission interval of 1 second but not two, so a single particle exists.
        system->update(1.5f);
        ASSERT_EQ(system->getParticleCount(), 1u);
        drawFrame(system);
        // A 16-point square at (40, 30) with the image's first rows at its top.
        EXPECT_EQ(readPixel(40, 34), (GLPixel{0, 255, 0, 255}));
        // Lower half of the square, which spans y 22 to 38; the next probe, at x = 52, is past its
        // right edge at 48.
        EXPECT_EQ(readPixel(40, 26), (GLPixel{0, 0, 255, 255}));
        EXPECT_EQ(readPixel(52, 30), (GLPixel{0, 0, 0, 255}));
    }
}

TEST_F(CCParticleSystemTest, TextureIsLookedForBesideThePlist)
{
    const ScopedSearchPaths paths({folder.path()});
    const std::string png = twoToneImage();
    // The same image lies in three places, so a wrong choice would still load; the cache key
    // reveals which file was taken.
    for (const char* image : {"effects/star.png", "fx/star.png", "star.png"}) folder.write(image, png);

    const struct
    {
        const char* plist;
        const char* textureFileName;
        // The plist's directory replaces the one in the texture name: effects/fire.plist with
        // fx/star.png takes effects/star.png although fx/star.png exists, and a directory that
        // already matches is not doubled.
        const char* expected;
    } cases[] = {
        {"effects/fire.plist", "fx/star.png", "effects/star.png"},
        {"effects/fire.plist", "effects/star.png", "effects/star.png"},
        {"fire.plist", "star.png", "star.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.plist) + " " + c.textureFileName);
        folder.write(c.plist, basicPlist(2, 1, 4, kWhite).text("textureFileName", c.textureFileName).xml());
        CCParticleSystemQuad* system = track(CCParticleSystemQuad::create(c.plist));
        ASSERT_NE(system, nullptr);
        ASSERT_NE(system->getTexture(), nullptr);
        EXPECT_EQ(system->getTexture(), textures()->textureForKey(c.expected));
    }
}

TEST_F(CCParticleSystemTest, SeededParticleTakesItsRandomDrawsInTheFixedOrder)
{
    const struct
    {
        const char* name;
        int mode;
        float endSize;
    } cases[] = {
        {"gravity", kCCParticleModeGravity, 3.0f},
        {"radius", kCCParticleModeRadius, 3.0f},
        // No draw for the end size.
        {"constant size", kCCParticleModeGravity, kCCParticleStartSizeEqualToEndSize},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleProbe* system = make(4);
        system->setEmitterMode(c.mode);
        system->setLife(2);
        system->setLifeVar(1);
        system->setSourcePosition(CCPoint(5, 6));
        system->setPosVar(CCPoint(7, 8));
        system->setStartColor({0.5f, 0.4f, 0.3f, 0.9f});
        system->setStartColorVar({0.6f, 0.1f, 0.2f, 0.3f});
        system->setEndColor({0.1f, 0.2f, 0.9f, 0.5f});
        system->setEndColorVar({0.2f, 0.3f, 0.4f, 0.5f});
        system->setStartSize(10);
        system->setStartSizeVar(4);
        system->setEndSize(c.endSize);
        system->setEndSizeVar(2);
        system->setStartSpin(30);
        system->setStartSpinVar(10);
        system->setEndSpin(90);
        system->setEndSpinVar(20);
        system->setAngle(45);
        system->setAngleVar(15);
        system->setSpeed(100);
        system->setSpeedVar(50);
        system->setRadialAccel(3);
        system->setRadialAccelVar(1);
        system->setTangentialAccel(-4);
        system->setTangentialAccelVar(2);
        system->setStartRadius(40);
        system->setStartRadiusVar(10);
        system->setEndRadius(20);
        system->setEndRadiusVar(5);
        system->setRotatePerSecond(180);
        system->setRotatePerSecondVar(60);

        // The same seed is used twice: first to record what rand() will return, then again so that
        // addParticle meets the identical sequence. 24 values are enough, since a particle takes
        // at most 19 here.
        std::srand(2024);
        std::vector<float> r;
        for (int i = 0; i < 24; ++i) r.push_back(minus1To1(std::rand()));
        // The value after the recorded ones, used at the end to tell how far the sequence has
        // advanced.
        const int afterwards = std::rand();
        std::srand(2024);

        ASSERT_TRUE(system->addParticle());
        const tCCParticle& p = system->particle(0);
        size_t next = 0;
        // Hands out the recorded values in turn, so the order of the statements below is the order
        // being tested; moving one of them changes the expectation.
        auto draw = [&r, &next] { return r.at(next++); };

        // Lies between 1 and 3 with these settings, so the divisions by life below have a nonzero
        // divisor.
        const float life = std::max(0.0f, 2.0f + 1.0f * draw());
        EXPECT_FLOAT_EQ(p.timeToLive, life);
        EXPECT_FLOAT_EQ(p.pos.x, 5 + 7 * draw());
        EXPECT_FLOAT_EQ(p.pos.y, 6 + 8 * draw());
        // A braced list evaluates its elements left to right, so red, green, blue and alpha take
        // their draws in that order; function arguments would not guarantee it. The variation can
        // leave the range, for instance 0.5 + 0.6 = 1.1 for red, hence the clamp.
        const ccColor4F start = {clampf(0.5f + 0.6f * draw(), 0, 1), clampf(0.4f + 0.1f * draw(), 0, 1),
                                 clampf(0.3f + 0.2f * draw(), 0, 1), clampf(0.9f + 0.3f * draw(), 0, 1)};
        const ccColor4F end = {clampf(0.1f + 0.2f * draw(), 0, 1), clampf(0.2f + 0.3f * draw(), 0, 1),
                               clampf(0.9f + 0.4f * draw(), 0, 1), clampf(0.5f + 0.5f * draw(), 0, 1)};
        EXPECT_FLOAT_EQ(p.color.r, start.r);
        EXPECT_FLOAT_EQ(p.color.a, start.a);
        EXPECT_FLOAT_EQ(p.deltaColor.g, (end.g - start.g) / life);
        EXPECT_FLOAT_EQ(p.deltaColor.b, (end.b - start.b) / life);
        const float size = std::max(0.0f, 10 + 4 * draw());
        EXPECT_FLOAT_EQ(p.size, size);
        // This marker value means constant size and takes no draw, so the later draws move up by
        // one.
        if (c.endSize == kCCParticleStartSizeEqualToEndSize) {
            EXPECT_EQ(p.deltaSize, 0.0f);
        } else {
            EXPECT_FLOAT_EQ(p.deltaSize, (std::max(0.0f, 3 + 2 * draw()) - size) / life);
        }
        const float startSpin = 30 + 10 * draw();
        const float endSpin = 90 + 20 * draw();
        EXPECT_FLOAT_EQ(p.rotation, startSpin);
        EXPECT_FLOAT_EQ(p.deltaRotation, (endSpin - startSpin) / life);
        // Drawn before the modes part, so both share this place in the sequence.
        const float a = (45 + 15 * draw()) * 0.017453292f;
        if (c.mode == kCCParticleModeGravity) {
            const float speed = 100 + 50 * draw();
            EXPECT_FLOAT_EQ(p.modeA.dir.x, cosf(a) * speed);
            EXPECT_FLOAT_EQ(p.modeA.dir.y, sinf(a) * speed);
            EXPECT_FLOAT_EQ(p.modeA.radialAccel, 3 + 1 * draw());
            EXPECT_FLOAT_EQ(p.modeA.tangentialAccel, -4 + 2 * draw());
        } else {
            const float radius = 40 + 10 * draw();
            EXPECT_FLOAT_EQ(p.modeB.radius, radius);
            EXPECT_FLOAT_EQ(p.modeB.deltaRadius, (20 + 5 * draw() - radius) / life);
            EXPECT_FLOAT_EQ(p.modeB.angle, a);
            // Held in radians per second in spite of the field's name.
            EXPECT_FLOAT_EQ(p.modeB.degreesPerSecond, (180 + 60 * draw()) * 0.017453292f);
        }

        // Exactly as many draws as the particle used.
        for (size_t i = next; i < r.size(); ++i) std::rand();
        // In gravity mode with an end size the particle takes 19 draws and the loop skips the
        // other 5, so this is the 25th value. One draw more or less in addParticle would shift it.
        EXPECT_EQ(std::rand(), afterwards);
    }
}

TEST_F(CCParticleSystemTest, EmissionFollowsTheRateAndStopsAfterTheDuration)
{
    // Rate 4: the counter stops at exactly 0.25, which does not exceed the rate.
    ParticleProbe* endless = make(10);
    endless->setEmissionRate(4);
    endless->setLife(100);
    endless->setDuration(kCCParticleDurationInfinity);
    endless->update(0.5f);
    EXPECT_EQ(endless->getParticleCount(), 1u);
    endless->update(0.5f);
    // The leftover 0.25 plus 0.5 makes 0.75, which pays for two births before the counter is back
    // at 0.25.
    EXPECT_EQ(endless->getParticleCount(), 3u);
    for (int i = 0; i < 10; ++i) endless->update(0.5f);
    // Twenty more would be due in ten updates, but the capacity of 10 caps the count.
    EXPECT_EQ(endless->getParticleCount(), 10u);
    EXPECT_TRUE(endless->isActive());
    EXPECT_FLOAT_EQ(endless->elapsed(), 6.0f);

    ParticleProbe* timed = make(10);
    timed->setEmissionRate(4);
    timed->setLife(100);
    timed->setDuration(1);
    timed->update(0.5f);
    timed->update(0.5f);
    // Elapsed is exactly 1 here, which reaches the duration without passing it.
    EXPECT_TRUE(timed->isActive());
    EXPECT_EQ(timed->getParticleCount(), 3u);
    // The update that passes the duration still emits, then stops with elapsed at the duration.
    timed->update(0.5f);
    EXPECT_FALSE(timed->isActive());
    EXPECT_EQ(timed->elapsed(), 1.0f);
    EXPECT_EQ(timed->getParticleCount(), 5u);
    timed->update(0.5f);
    EXPECT_EQ(timed->getParticleCount(), 5u);

    ParticleProbe* silent = make(10);
    silent->setDuration(1);
    for (int i = 0; i < 4; ++i) silent->update(1.0f);
    // With no emission rate set, the duration does not end the system: after four seconds it is
    // still active.
    EXPECT_TRUE(silent->isActive());
    EXPECT_EQ(silent->getParticleCount(), 0u);
}

TEST_F(CCParticleSystemTest, NegativeLifeDiesInTheUpdateThatEmitsIt)
{
    ParticleProbe* system = make(5);
    system->setEmissionRate(4);
    system->setLife(-1);
    system->setStartSize(8);
    system->update(0.5f);

    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->particleIndex(), 0u);
    // The negative life is raised to 0 at birth, then the step of 0.5 is taken off in the same
    // update.
    EXPECT_EQ(system->particle(0).timeToLive, -0.5f);
    const ccV3F_C4B_T2F_Quad untouched = {};
    // A particle that dies gets no quad, so the slot still holds its initial zeros.
    EXPECT_EQ(std::memcmp(&system->quad(0), &untouched, sizeof(untouched)), 0);
}

TEST_F(CCParticleSystemTest, ParticlesMoveByTheirMode)
{
    const struct
    {
        const char* name;
        // Runs before the birth, because the particle takes its speed, radius and angle from the
        // settings at that moment.
        std::function<void(ParticleProbe*)> setUp;
        CCPoint expected;
    } cases[] = {
        {"gravity", [](ParticleProbe* s) { s->setGravity(CCPoint(0, -10)); }, CCPoint(0, -10)},
        {"speed along the angle",
         [](ParticleProbe* s) {
             s->setSpeed(20);
             s->setAngle(90);
         },
         CCPoint(cosf(90 * 0.017453292f) * 20, 20)},
        // Radial pushes away from the emitter, tangential turns counter-clockwise.
        {"radial and tangential",
         [](ParticleProbe* s) {
             // Seen from the emitter the particle lies on +x, so radial 5 acts along x and
             // tangential 2 along y; one second gives (10 + 5, 2).
             s->setSourcePosition(CCPoint(10, 0));
             s->setRadialAccel(5);
             s->setTangentialAccel(2);
         },
         CCPoint(15, 2)},
        {"constant radius",
         [](ParticleProbe* s) {
             // Radius mode places the particle at minus the cosine and minus the sine of its
             // angle, times the radius. From angle 0, one second at 90 degrees per second leads to
             // about (0, -10).
             s->setEmitterMode(kCCParticleModeRadius);
             s->setStartRadius(10);
             s->setEndRadius(kCCParticleStartRadiusEqualToEndRadius);
             s->setRotatePerSecond(90);
         },
         CCPoint(-cosf(90 * 0.017453292f) * 10, -10)},
        {"shrinking radius",
         [](ParticleProbe* s) {
             // Losing 10 over a life of 10 seconds is 1 per second, so the radius is 9 after the
             // step; at angle 0 that is x = -9.
             s->setEmitterMode(kCCParticleModeRadius);
             s->setStartRadius(10);
             s->setEndRadius(0);
         },
         CCPoint(-9, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleProbe* system = make(1);
        system->setLife(10);
        c.setUp(system);
        ASSERT_TRUE(system->addParticle());
        // Velocity advances before position, so a single step already shows the acceleration:
        // gravity of -10 takes y from 0 to -10.
        system->update(1.0f);
        EXPECT_NEAR(system->particle(0).pos.x, c.expected.x, 1e-4);
        EXPECT_NEAR(system->particle(0).pos.y, c.expected.y, 1e-4);
    }
}

TEST_F(CCParticleSystemTest, PositionTypeDecidesWhetherParticlesFollowTheEmitter)
{
    const struct
    {
        int type;
        // Centre of the quad in the emitter's own space. The emitter goes from world (50, 50) at
        // the birth to (70, 60), so a free particle appears at (-20, -10); a relative one
        // disregards the parent's move of 10 and appears at (-20, 0).
        CCPoint expected;
    } cases[] = {
        // Stays where it was born in the world.
        {kCCPositionTypeFree, CCPoint(-20, -10)},
        // Follows the parent, not the emitter's own move.
        {kCCPositionTypeRelative, CCPoint(-20, 0)},
        {kCCPositionTypeGrouped, CCPoint(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto* parent = new CCNode();
        parent->init();
        ParticleProbe* system = make(1);
        parent->addChild(system);
        system->setPositionType(c.type);
        system->setPosition(CCPoint(50, 50));
        system->setLife(10);
        system->setStartSize(4);
        system->setEndSize(kCCParticleStartSizeEqualToEndSize);
        ASSERT_TRUE(system->addParticle());

        system->setPosition(CCPoint(70, 50));
        parent->setPosition(CCPoint(0, 10));
        // Rewrites the quads for the new emitter position without ageing or moving the particle.
        system->updateWithNoTime();
        const ccV3F_C4B_T2F_Quad& quad = system->quad(0);
        EXPECT_FLOAT_EQ((quad.bl.vertices.x + quad.tr.vertices.x) / 2, c.expected.x);
        EXPECT_FLOAT_EQ((quad.bl.vertices.y + quad.tr.vertices.y) / 2, c.expected.y);
        parent->removeChild(system, true);
        parent->release();
    }
}

TEST_F(CCParticleSystemTest, DeadParticleMakesRoomForTheLastAndTheDrawCoversTheLiving)
{
    ParticleProbe* system = make(10);
    system->setTexture(rawTexture(2, 2, fixtures::solid(2, 2, {255, 255, 255, 255})));
    system->setPosition(CCPoint(0, 40));
    system->setStartColor(kWhite);
    system->setEndColor(kWhite);
    system->setStartSize(6);
    system->setEndSize(kCCParticleStartSizeEqualToEndSize);
    for (int i = 0; i < 10; ++i) {
        // Particles 1, 4 and 7 die in the update; the others live on.
        system->setLife(i % 3 == 1 ? 1.0f : 10.0f);
        system->setSourcePosition(CCPoint(10.0f * i + 5, 0));
        ASSERT_TRUE(system->addParticle());
    }

    system->update(2.0f);
    EXPECT_EQ(system->getParticleCount(), 7u);
    EXPECT_EQ(system->particleIndex(), 7u);
    // 9 fills the place of 1, then 8, by now the last, fills that of 4. 7 is itself the last when
    // its turn comes and is simply dropped.
    const int order[] = {0, 9, 2, 3, 8, 5, 6};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(system->particle(i).pos.x, 10.0f * order[i] + 5) << i;

    drawFrame(system);
    EXPECT_EQ(GLCallCounter::lastDrawElementsCount(), 7 * 6);
    for (int i = 0; i < 10; ++i) {
        const bool alive = i % 3 != 1;
        EXPECT_EQ(readPixel(10 * i + 5, 40), alive ? (GLPixel{255, 255, 255, 255}) : (GLPixel{0, 0, 0, 255}))
            << i;
    }
}

TEST_F(CCParticleSystemTest, AutoRemoveLeavesTheParentInTheUpdateTheLastParticleDies)
{
    auto* parent = new CCNode();
    parent->init();
    bool destroyed = false;
    // Built by hand instead of through make, because the test has to give up its own reference for
    // the parent's to be the one that counts.
    auto* system = new ParticleProbe();
    // Lets the test learn of the destruction without reading the freed object.
    system->destroyed = &destroyed;
    ASSERT_TRUE(system->initWithTotalParticles(2));
    system->setAutoRemoveOnFinish(true);
    system->setLife(1);
    system->addParticle();
    system->setLife(2);
    system->addParticle();
    parent->addChild(system);
    system->release();
    parent->onEnter();
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();

    // Past the first life of 1 but short of the second of 2, so one particle remains and the
    // system stays with its parent.
    scheduler->update(1.5f);
    EXPECT_EQ(system->getParticleCount(), 1u);
    EXPECT_EQ(system->getParent(), parent);

    // The parent held the last reference but the scheduler's: nothing touches the system after.
    scheduler->update(1.0f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(parent->getChildren()->count(), 0u);

    parent->onExit();
    parent->cleanup();
    parent->release();
}

TEST_F(CCParticleSystemTest, BadInputFailsWithoutCachingOrTouchingOthers)
{
    folder.write("star.png", twoToneImage());
    const std::string goodPath =
        folder.write("good.plist", basicPlist(2, 1, 4, kWhite).text("textureFileName", "star.png").xml());
    // A bystander loaded beforehand: after each failure its texture, cache entry and notification
    // must be unchanged.
    CCParticleSystemQuad* good = track(CCParticleSystemQuad::create(goodPath.c_str()));
    ASSERT_NE(good, nullptr);
    CCTexture2D* goodTexture = good->getTexture();
    ASSERT_NE(goodTexture, nullptr);

    // The inline data is what these cases test, and bad.png is the name looked up in the cache
    // afterwards.
    auto withData = [](const std::string& data) {
        return basicPlist(2, 1, 4, kWhite).text("textureFileName", "bad.png").text("textureImageData", data).xml();
    };
    // Decompresses correctly but holds no image, so the failure comes at the decoding step.
    const std::string notAnImage = base64Encode(fixtures::gzip(std::string(600, 'x')));
    // One byte over the bound, the smallest size that must be refused.
    const std::string bomb = base64Encode(fixtures::gzip(std::string(kCCMaxInflatedLength + 1, '\0')));
    const struct
    {
        const char* name;
        // The rows break loading at different stages. With four vertices per particle, 16385
        // particles need 65540, more than the 65536 that 16-bit indices can address.
        std::string contents;
    } cases[] = {
        {"no property list", "this is not a property list"},
        {"emitter type 2", basicPlist(2, 1, 4, kWhite).integer("emitterType", 2).xml()},
        {"negative maxParticles", basicPlist(-1, 1, 4, kWhite).xml()},
        {"maxParticles past 16-bit indices", basicPlist(16385, 1, 4, kWhite).xml()},
        {"not base64", withData("!!!!")},
        {"neither gzip nor zlib", withData(base64Encode("plain bytes, not compressed"))},
        {"inflates past the bound", withData(bomb)},
        {"no image inside", withData(notAnImage)},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.write("bad.plist", c.contents);
        EXPECT_EQ(CCParticleSystemQuad::create(path.c_str()), nullptr);
        // A failed load must leave no entry under its key, or a later lookup of that name would
        // find it.
        EXPECT_EQ(textures()->textureForKey(folder.file("bad.png").c_str()), nullptr);
        EXPECT_EQ(textures()->textureForKey(folder.file("star.png").c_str()), goodTexture);
        EXPECT_EQ(good->getTexture(), goodTexture);
        EXPECT_TRUE(CCNotificationCenter::sharedNotificationCenter()->observerExisted(
            good, "event_come_to_foreground"));
    }
    EXPECT_EQ(CCParticleSystemQuad::create(folder.file("absent.plist").c_str()), nullptr);
    EXPECT_EQ(CCParticleSystemQuad::create(nullptr), nullptr);
}

TEST_F(CCParticleSystemTest, MissingKeysReadAsZeroAndAMissingTextureLeavesNone)
{
    ParticlePlist plist;
    plist.integer("maxParticles", 3).text("textureFileName", "absent.png");
    ParticleProbe* system = load(folder.write("sparse.plist", plist.xml()));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTotalParticles(), 3u);
    for (float value : {system->getAngle(), system->getDuration(), system->getLife(), system->getStartSize(),
                        system->getSpeed(), system->getGravity().y, system->getStartColor().a,
                        system->getPosition().x}) {
        EXPECT_EQ(value, 0.0f);
    }
    // A missing emitterType reads as 0, which selects gravity mode.
    EXPECT_EQ(system->getEmitterMode(), kCCParticleModeGravity);
    EXPECT_EQ(system->getBlendFunc().src, 0u);

    // Life 0 gives an endless rate: the system fills up and every particle dies at once.
    system->update(0.1f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    // Has no expectation of its own: drawing with neither particles nor a texture just has to
    // return.
    drawFrame(system);
}

TEST_F(CCParticleSystemTest, TotalNeverPassesWhatSixteenBitIndicesAddress)
{
    ParticleProbe* largest = make(kCCParticleMaxTotal);
    EXPECT_EQ(largest->getTotalParticles(), kCCParticleMaxTotal);
    // Fourth vertex of the last quad: 16384 quads use vertices 0 to 65535, the largest 16-bit
    // value, so one more quad would not fit.
    EXPECT_EQ(largest->indices()[(kCCParticleMaxTotal - 1) * 6 + 3], 65535);

    auto* tooMany = new ParticleProbe();
    EXPECT_FALSE(tooMany->initWithTotalParticles(kCCParticleMaxTotal + 1));
    // The failed init leaves the object alive, so the reference from new is given back here.
    tooMany->release();

    // Refused growth leaves everything as it was, live particles included.
    ParticleProbe* system = make(10);
    system->setLife(10);
    system->addParticle();
    system->setTotalParticles(kCCParticleMaxTotal + 1);
    EXPECT_EQ(system->getTotalParticles(), 10u);
    EXPECT_EQ(system->allocatedParticles(), 10u);
    system->updateWithNoTime();
    // A growth that goes through drops the live particles at the next update, so a count of 1
    // shows that the refused one did not get that far.
    EXPECT_EQ(system->getParticleCount(), 1u);
}

}  // namespace
