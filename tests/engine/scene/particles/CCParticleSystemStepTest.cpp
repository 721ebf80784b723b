#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine.h"
#include "engine/scene/particles/ParticleTestSupport.h"

namespace {

// A system that draws nothing and records each call of the per-particle hook.
class HookRecorder : public CCParticleSystem
{
public:
    struct Call
    {
        unsigned int index;
        float sourceX;
        CCPoint newPosition;
    };

    void updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition) override
    {
        calls.push_back({m_uParticleIdx, particle->startPos.x, newPosition});
    }
    void postStep() override { stepsEnded.push_back(m_uParticleIdx); }
    unsigned int particleIndex() const { return m_uParticleIdx; }
    tCCParticle* particles() { return m_pParticles; }

    std::vector<Call> calls;
    std::vector<unsigned int> stepsEnded;
};

class CCParticleSystemStepTest : public ParticleGLTest
{
protected:
    void TearDown() override
    {
        std::srand(1);
        ParticleGLTest::TearDown();
    }
};

// A plain system hands each live particle to the overridable hook, in index order, with the
// particle index at that particle; a dead particle's place is taken by the last one, which the
// hook then gets at that place.
TEST_F(CCParticleSystemStepTest, HookSeesEveryLiveParticleAtItsIndex)
{
    auto* system = new HookRecorder();
    ASSERT_TRUE(system->initWithTotalParticles(5));
    system->autorelease();
    track(system);
    system->setPositionType(kCCPositionTypeGrouped);
    for (int i = 0; i < 5; ++i) {
        system->setLife(i == 1 ? 0.5f : 10.0f);
        system->setSourcePosition(CCPoint(10.0f * i, 0));
        ASSERT_TRUE(system->addParticle());
        // Marks each particle by where it was born.
        system->particles()[i].startPos.x = static_cast<float>(i);
    }

    system->update(1.0f);
    ASSERT_EQ(system->calls.size(), 4u);
    const float born[] = {0, 4, 2, 3};
    for (unsigned int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(system->calls[k].index, k);
        EXPECT_EQ(system->calls[k].sourceX, born[k]);
        // Grouped: the new position is the particle's own.
        EXPECT_FLOAT_EQ(system->calls[k].newPosition.x, 10.0f * born[k]);
    }
    EXPECT_EQ(system->stepsEnded, std::vector<unsigned int>{4});
    EXPECT_EQ(system->particleIndex(), 4u);
    EXPECT_EQ(system->getParticleCount(), 4u);
}

// The quad system writes its quads inline; each must be exactly what its hook writes for the same
// particle, whatever the colour handling and the turn.
TEST_F(CCParticleSystemStepTest, InlineQuadsAreTheHooksQuads)
{
    const struct
    {
        const char* name;
        bool premultiply;
        float spinVariance;
        int positionType;
    } cases[] = {
        {"straight colours, unturned", false, 0, kCCPositionTypeGrouped},
        {"premultiplied, turned", true, 90, kCCPositionTypeGrouped},
        {"free particles of a moved emitter", false, 90, kCCPositionTypeFree},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::srand(7);
        ParticleProbe* system = make(12);
        system->setPosition(CCPoint(30, 20));
        system->setPositionType(c.positionType);
        system->setLife(10);
        system->setEmissionRate(1000);
        system->setSpeed(20);
        system->setAngleVar(180);
        system->setGravity(CCPoint(0, -5));
        system->setStartSize(4);
        system->setStartSizeVar(2);
        system->setEndSize(8);
        system->setStartSpinVar(c.spinVariance);
        system->setEndSpin(c.spinVariance);
        system->setStartColor({0.9f, 0.5f, 0.2f, 0.7f});
        system->setStartColorVar({0.1f, 0.4f, 0.2f, 0.3f});
        system->setEndColor({0.1f, 0.2f, 1.0f, 0.2f});
        system->setOpacityModifyRGB(c.premultiply);
        system->update(0.05f);
        system->setPosition(CCPoint(35, 25));
        system->update(0.05f);
        const unsigned int count = system->getParticleCount();
        ASSERT_EQ(count, 12u);
        ASSERT_EQ(system->particleIndex(), count);
        const std::vector<ccV3F_C4B_T2F_Quad> inline_(system->quads(), system->quads() + count);

        const CCPoint emitter = system->convertToWorldSpace(CCPointZero);
        for (unsigned int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const tCCParticle& p = system->particle(i);
            const CCPoint newPosition =
                c.positionType == kCCPositionTypeGrouped ? p.pos : p.pos - (emitter - p.startPos);
            system->setParticleIndex(i);
            system->updateQuadWithParticle(system->particles() + i, newPosition);
            EXPECT_EQ(std::memcmp(&system->quad(i), &inline_[i], sizeof(ccV3F_C4B_T2F_Quad)), 0);
        }
    }
}

}  // namespace
