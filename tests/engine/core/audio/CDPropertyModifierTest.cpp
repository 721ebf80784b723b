/*
 * Checks the modifiers that move one property of an audio object from a start value to an end
 * value. modify() takes the progress, interpolates and sets the result on the target as gain, pan,
 * pitch, master gain or music volume. A progress of 1 or more sets the end value and, if asked,
 * also halts the target. The fixture supplies an engine with one silent sound and a source that
 * plays it.
 */
#include <gtest/gtest.h>

#include "engine.h"
#include "support/AudioFixtures.h"
#include "support/TemporaryFolder.h"

using namespace AudioFixtures;

namespace {

class CDPropertyModifierTest : public LoopbackAudioTest
{
protected:
    CDPropertyModifierTest()
    {
        engine = new CDSoundEngine();
        engine->init();
        // 88200 bytes of 16-bit mono are 44100 samples, one second of silence at 44100 Hz.
        const std::vector<char> pcm(88200, 0);
        engine->loadBufferFromData(0, pcm.data(), kMono16, static_cast<int>(pcm.size()), 44100);
        source = engine->soundSourceForSound(0, 0);
        // Keeps the source for the whole test; the destructor gives this reference back before it
        // releases the engine.
        source->retain();
    }

    ~CDPropertyModifierTest() override
    {
        source->release();
        engine->release();
    }

    template <typename Modifier>
    Modifier* make(CCObject* target, float start, float end, int type = kCDInterpolationLinear)
    {
        auto* modifier = new Modifier();
        modifier->init(target, type, start, end);
        // The autorelease pool gives up the reference from new later on, so a test must not
        // release what make() returns.
        modifier->autorelease();
        return modifier;
    }

    CDSoundEngine* engine = nullptr;
    CDSoundSource* source = nullptr;
};

TEST_F(CDPropertyModifierTest, EachModifierDrivesItsProperty)
{
    auto* fader = make<CDSoundSourceFader>(source, 1.0f, 0.0f);
    auto* panner = make<CDSoundSourcePanner>(source, -1.0f, 1.0f);
    auto* bender = make<CDSoundSourcePitchBender>(source, 1.0f, 2.0f);
    auto* engineFader = make<CDSoundEngineFader>(engine, 1.0f, 0.5f);
    fader->modify(0.25f);
    panner->modify(0.25f);
    bender->modify(0.25f);
    engineFader->modify(0.5f);
    // Each value is start + (end - start) * t: 1 - 0.25, then -1 + 2 * 0.25, then 1 + 0.25, and
    // for the engine 1 - 0.5 * 0.5.
    EXPECT_FLOAT_EQ(source->gain(), 0.75f);
    EXPECT_FLOAT_EQ(source->pan(), -0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.25f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.75f);
}

TEST_F(CDPropertyModifierTest, CompletionSetsTheEndValueAndStopsTheTargetOnlyWhenAsked)
{
    auto* fader = make<CDSoundSourceFader>(source, 1.0f, 0.2f);
    EXPECT_FALSE(fader->stopTargetWhenComplete());
    ASSERT_TRUE(source->play());
    fader->modify(1.0f);
    EXPECT_FLOAT_EQ(source->gain(), 0.2f);
    EXPECT_TRUE(source->isPlaying());

    fader->setStopTargetWhenComplete(true);
    // 0.99 does not count as complete, so the source plays on although stopping is switched on.
    fader->modify(0.99f);
    EXPECT_TRUE(source->isPlaying());
    fader->modify(1.0f);
    EXPECT_FLOAT_EQ(source->gain(), 0.2f);
    EXPECT_FALSE(source->isPlaying());

    // Stopping an engine stops all of its sounds.
    ASSERT_TRUE(source->play());
    auto* engineFader = make<CDSoundEngineFader>(engine, 1.0f, 0.0f);
    engineFader->setStopTargetWhenComplete(true);
    // Progress beyond 1 is held at the end value; the straight line carried on to 3 would give -2.
    engineFader->modify(3.0f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.0f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(CDPropertyModifierTest, ChangingTheValuesAndCurveChangesTheInterpolator)
{
    auto* panner = make<CDSoundSourcePanner>(source, 0.0f, 1.0f, kCDInterpolationLinear);
    panner->setEndValue(3.0f);
    EXPECT_FLOAT_EQ(panner->endValue(), 3.0f);
    panner->setStartValue(-1.0f);
    EXPECT_FLOAT_EQ(panner->startValue(), -1.0f);
    // Halfway from -1 to 3 is 1, so both values set after init() are in use.
    panner->modify(0.5f);
    EXPECT_FLOAT_EQ(source->pan(), 1.0f);
    panner->setInterpolationType(kCDInterpolationSCurve);
    EXPECT_EQ(panner->interpolationType(), kCDInterpolationSCurve);
    panner->modify(0.25f);
    // At 0.25 the S-curve has covered 0.15625 of the span of 4, which gives -0.375.
    EXPECT_FLOAT_EQ(source->pan(), -1.0f + 4.0f * 0.15625f);
    panner->modify(1.0f);
    EXPECT_FLOAT_EQ(source->pan(), 3.0f);
}

TEST_F(CDPropertyModifierTest, TheTargetIsRetainedAndAWrongTargetIsLeftAlone)
{
    const unsigned int before = source->retainCount();
    auto* fader = new CDSoundSourceFader();
    fader->init(source, kCDInterpolationLinear, 0.0f, 1.0f);
    EXPECT_EQ(source->retainCount(), before + 1);
    // Initialising again swaps the target.
    fader->init(engine, kCDInterpolationLinear, 0.0f, 1.0f);
    // The source's reference is dropped when the engine takes its place, so a modifier holds on to
    // one target at a time.
    EXPECT_EQ(source->retainCount(), before);
    // An engine is no sound source: nothing happens.
    fader->setStopTargetWhenComplete(true);
    fader->modify(1.0f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 1.0f);
    // Made with new and not through make(), so it has to be released by hand.
    fader->release();

    // The base class changes nothing.
    auto* plain = make<CDPropertyModifier>(source, 0.0f, 0.5f);
    plain->modify(1.0f);
    EXPECT_FLOAT_EQ(source->gain(), 1.0f);
}

TEST_F(CDPropertyModifierTest, ALongAudioSourceFaderSetsTheVolumeAndPauses)
{
    TemporaryFolder folder;
    auto* music = new CDLongAudioSource();
    music->init();
    music->load(folder.write("m.wav", wave(1, 44100, 16, rampPcm(3000, 1, 16))).c_str());
    music->play();
    auto* fader = make<CDLongAudioSourceFader>(music, 1.0f, 0.0f, kCDInterpolationExponential);
    fader->setStopTargetWhenComplete(true);
    fader->modify(0.5f);
    // The falling exponential at one half is 2^-5 = 0.03125.
    EXPECT_NEAR(music->volume(), 1.0f - (1.0f - 0.03125f), 1e-6f);
    EXPECT_TRUE(music->isPlaying());
    fader->modify(1.0f);
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    // Completion pauses the music, where the sound source and engine faders stop their target.
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(music->paused());
    music->release();
}

}  // namespace
