/*
 * Plays effects and music through the whole audio stack on a loopback device, with sound files
 * written to temporary folders. SimpleAudioEngine takes resource names and finds their files;
 * CD::SimpleAudioEngine takes full paths here and forwards to the shared CDAudioManager, whose
 * sound engine holds the effect buffers. The tests move time by hand: playMusicFor() feeds and
 * renders music, and a step of the run loop delivers what was posted for the main thread. The
 * engine, manager and file utilities are shared, so the fixture takes them down after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine.h"
#include "support/AudioFixtures.h"
#include "support/TemporaryFolder.h"

using namespace AudioFixtures;

namespace {

// Sounds in a resource folder and a writable folder, both temporary.
class SimpleAudioEngineTest : public LoopbackAudioTest
{
protected:
    // Members are initialised in the order they are declared, so both folders must stay declared
    // before the ScopedEnvironment members that use their paths. The variables are set before the
    // body asks for the shared engine.
    SimpleAudioEngineTest()
        : m_resources("BRENNMAR_RESOURCES", bundle.path()),
          m_data("XDG_DATA_HOME", home.file("data")),
          m_home("HOME", home.path())
    {
        // 0.1 s in the resources.
        bundle.write("sfx/hit.wav", wave(1, 22050, 16, rampPcm(2205, 1, 16)));
        // Written at the device's own rate, so its 3000 frames last exactly 3000 rendered frames.
        bundle.write("music/theme.wav", wave(1, LinuxAudioDevice::kLoopbackRate, 16, rampPcm(3000, 1, 16)));
        audio = SimpleAudioEngine::sharedEngine();
    }

    ~SimpleAudioEngineTest() override
    {
        // The audio goes first, while the sound files and the environment are still in place; the
        // members are destroyed only after this body. Purging the file utilities keeps this test's
        // folders out of the next one.
        SimpleAudioEngine::end();
        CCFileUtils::purgeFileUtils();
        // Observers are registered under this fixture's address, which is about to become invalid.
        CCPlatformNotificationCenter::defaultCenter()->removeObserver(this);
    }

    // Looked up on each call, because end() takes the manager and its engine down and a kept
    // pointer would dangle.
    CDSoundEngine* soundEngine() { return CDAudioManager::sharedManager()->soundEngine(); }

    // Lets that many frames of music time pass, with the feeder's part done by hand; the main
    // thread's part waits for the next frame.
    static void playMusicFor(int frames)
    {
        LinuxAudioPlayer* player = CDAudioManager::sharedManager()->backgroundMusic()->audioSourcePlayer();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(player);
        constexpr int kStep = 512;
        // Feeds before each block so that there is decoded sound to render. The last block may be
        // shorter: 1000 frames are rendered as 512 and 488.
        for (int done = 0; done < frames; done += kStep) {
            player->feed();
            render(std::min(kStep, frames - done));
        }
        // One more turn for the feeder after the last block, so that an end of the music reached
        // there is noticed before the caller checks for it.
        player->feed();
    }

    TemporaryFolder bundle;
    TemporaryFolder home;

private:
    ScopedEnvironment m_resources;
    ScopedEnvironment m_data;
    ScopedEnvironment m_home;

protected:
    SimpleAudioEngine* audio = nullptr;
};

TEST_F(SimpleAudioEngineTest, AnEffectIsLoadedOnceAndPlaysOnFreshSources)
{
    const uint32_t first = audio->playEffect("sfx/hit.wav");
    const uint32_t second = audio->playEffect("sfx/hit.wav", true);
    EXPECT_LT(first, kCDPlayRefused);
    EXPECT_LT(second, kCDPlayRefused);
    EXPECT_NE(first, second);
    EXPECT_TRUE(soundEngine()->validateBufferId(0));
    // With buffer 1 still empty, both plays must share buffer 0, although their sound ids differ.
    EXPECT_FALSE(soundEngine()->validateBufferId(1));
    // 2205 frames at 22050 Hz.
    EXPECT_FLOAT_EQ(soundEngine()->bufferDurationInSeconds(0), 0.1f);
}

TEST_F(SimpleAudioEngineTest, AMissingOrBrokenEffectIsRefusedEachTime)
{
    bundle.write("sfx/broken.wav", "RIFF\x10\0\0\0WAVEfmt ");
    EXPECT_EQ(audio->playEffect("sfx/absent.wav"), 267312043u);
    // A file that is there but cannot be decoded gives the same result as one that is missing.
    EXPECT_EQ(audio->playEffect("sfx/broken.wav"), 267312043u);
    // Once the file is there, the next call loads it.
    bundle.write("sfx/absent.wav", wave(1, 8000, 8, rampPcm(80, 1, 8)));
    EXPECT_LT(audio->playEffect("sfx/absent.wav"), kCDPlayRefused);
    // The sound lands in buffer 0, so the two failed loads above used up no id.
    EXPECT_TRUE(soundEngine()->validateBufferId(0));
}

TEST_F(SimpleAudioEngineTest, PreloadingAndUnloadingEffects)
{
    // Unloading an effect that was never loaded must be harmless and leave id 0 for the next load.
    audio->unloadEffect("sfx/never.wav");
    audio->preloadEffect("sfx/hit.wav");
    EXPECT_TRUE(soundEngine()->validateBufferId(0));
    audio->unloadEffect("sfx/hit.wav");
    EXPECT_FALSE(soundEngine()->validateBufferId(0));
    // Loaded again into the id it gave back.
    EXPECT_LT(audio->playEffect("sfx/hit.wav"), kCDPlayRefused);
    EXPECT_TRUE(soundEngine()->validateBufferId(0));
}

TEST_F(SimpleAudioEngineTest, AFileInTheWritableFolderComesFirst)
{
    // As the application sets it up: the writable folder before the resources.
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    files->setSearchPaths({files->getWritablePath()});
    // 0.2 s downloaded over the bundled 0.1 s.
    home.write("data/brennmar/sfx/hit.wav", wave(1, 22050, 16, rampPcm(4410, 1, 16)));
    EXPECT_LT(audio->playEffect("sfx/hit.wav"), kCDPlayRefused);
    // 4410 frames at 22050 Hz. The bundled file of the same name would give 0.1, so the length
    // tells which of the two was loaded.
    EXPECT_FLOAT_EQ(soundEngine()->bufferDurationInSeconds(0), 0.2f);
}

TEST_F(SimpleAudioEngineTest, BackgroundMusic)
{
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->preloadBackgroundMusic("music/theme.wav");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("music/theme.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // The resource name was turned into a full path before it reached the player.
    EXPECT_EQ(CDAudioManager::sharedManager()->backgroundMusic()->audioSourceFilePath(),
              bundle.file("music/theme.wav"));
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // The theme was loaded before, so this also shows that a missing file does not set the earlier
    // music going again.
    audio->playBackgroundMusic("music/absent.mp3");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(SimpleAudioEngineTest, MusicEventsReachTheMainThreadOnTheRunLoop)
{
    CCManualClock clock({1000, 0});
    // The shared clock now points at a local variable, so it has to be reset before the test
    // returns.
    CCClock::setShared(&clock);
    audio->preloadEffect("sfx/hit.wav");
    bool ran = false;
    LinuxAudioPump::sharedPump()->post(this, [&] { ran = true; });
    // One step of the run loop is one main-thread frame, and it runs what was posted to the pump.
    CCRunLoop::sharedRunLoop()->step();
    EXPECT_TRUE(ran);
    CCClock::setShared(nullptr);
}

TEST_F(SimpleAudioEngineTest, EndTakesEverythingDownAndTheNextCallBuildsItAgain)
{
    // The observer stays registered until the fixture's destructor, after this body's locals are
    // gone. It therefore shares ownership of the counter and does not refer to a local variable.
    auto managers = std::make_shared<int>(0);
    CCPlatformNotificationCenter::defaultCenter()->addObserver(
        this, kCDN_AudioManagerInitialised, [managers](const CCPlatformNotification&) { ++*managers; });
    audio->preloadEffect("sfx/hit.wav");
    // The manager is built by the first call that needs it, here the preload.
    EXPECT_EQ(*managers, 1);

    SimpleAudioEngine::end();
    audio = SimpleAudioEngine::sharedEngine();
    ASSERT_TRUE(audio);
    // Fetching the facade again builds no manager yet; the question about the music on the next
    // line does.
    EXPECT_EQ(*managers, 1);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(*managers, 2);
    // A new buffer manager on a new engine: the file loads again.
    EXPECT_FALSE(soundEngine()->validateBufferId(0));
    EXPECT_LT(audio->playEffect("sfx/hit.wav"), kCDPlayRefused);
}

TEST_F(SimpleAudioEngineTest, TheInnerEnginePassesOnlyChangedSwitches)
{
    CD::SimpleAudioEngine* inner = CD::SimpleAudioEngine::sharedEngine();
    CDAudioManager* manager = CDAudioManager::sharedManager();
    inner->setMute(true);
    EXPECT_TRUE(manager->mute());
    // The manager is switched back behind the inner engine's back; the same value again does
    // not reach it.
    manager->setMute(false);
    inner->setMute(true);
    EXPECT_FALSE(manager->mute());
    inner->setMute(false);
    EXPECT_FALSE(inner->mute());

    inner->setEnabled(false);
    EXPECT_FALSE(manager->enabled());
    // While switched off, even a file that exists and can be played is refused.
    EXPECT_EQ(inner->playEffect(bundle.file("sfx/hit.wav").c_str(), false), kCDPlayRefused);
    manager->setEnabled(true);
    inner->setEnabled(false);
    // The inner engine still remembers false, so the repeated false stops there and the manager
    // stays on.
    EXPECT_TRUE(manager->enabled());
}

TEST_F(SimpleAudioEngineTest, TheInnerEngineForwardsVolumesEffectsAndSources)
{
    CD::SimpleAudioEngine* inner = CD::SimpleAudioEngine::sharedEngine();
    inner->setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(inner->effectsVolume(), 0.5f);
    // The effects volume is the sound engine's master gain, so it applies to all effects together;
    // the music has a volume of its own.
    EXPECT_FLOAT_EQ(soundEngine()->masterGain(), 0.5f);
    inner->setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(inner->backgroundMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(CDAudioManager::sharedManager()->backgroundMusic()->volume(), 0.25f);

    const std::string hit = bundle.file("sfx/hit.wav");
    CDSoundSource* source = inner->soundSourceForFile(hit.c_str());
    ASSERT_TRUE(source);
    EXPECT_FLOAT_EQ(source->durationInSeconds(), 0.1f);
    // A file that cannot be loaded gives a null source, so callers have to check before using it.
    EXPECT_EQ(inner->soundSourceForFile(bundle.file("sfx/absent.wav").c_str()), nullptr);

    const uint32_t id = inner->playEffect(hit.c_str(), true, 1.2f, 0.3f, 0.7f);
    ASSERT_LT(id, kCDPlayRefused);
    inner->pauseEffect(id);
    inner->resumeEffect(id);
    inner->stopEffect(id);
    inner->pauseAllEffects();
    inner->resumeAllEffects();
    inner->stopAllEffects();

    inner->playBackgroundMusic(bundle.file("music/theme.wav").c_str());
    EXPECT_TRUE(inner->isBackgroundMusicPlaying());
    // Without a loop argument the inner engine repeats the music without end, which the player
    // holds as -1.
    EXPECT_EQ(CDAudioManager::sharedManager()->backgroundMusic()->numberOfLoops(), -1);
    EXPECT_TRUE(inner->willPlayBackgroundMusic());
    inner->rewindBackgroundMusic();
    EXPECT_TRUE(inner->isBackgroundMusicPlaying());
}

// Hears of the end of the music.
struct MusicListener : CCObject
{
    void finished() { ++finishes; }
    int finishes = 0;
};

// One main-thread frame, on a clock that moves only when told to.
class SimpleAudioEngineFrameTest : public SimpleAudioEngineTest
{
protected:
    SimpleAudioEngineFrameTest()
    {
        // The base constructor has already run, so the audio engine is there; the lookup of the
        // shared manager below returns the one this test will play through.
        CCClock::setShared(&m_clock);
        CDAudioManager::sharedManager()->setBackgroundMusicCompletionListener(
            &listener, callfunc_selector(MusicListener::finished));
    }
    // Runs before m_clock is destroyed and before the base destructor takes the audio down, so the
    // shared clock never points at a dead object.
    ~SimpleAudioEngineFrameTest() override { CCClock::setShared(nullptr); }

    // Delivers what the audio side has posted, such as the end of the music.
    static void nextFrame() { CCRunLoop::sharedRunLoop()->step(); }

    MusicListener listener;

private:
    CCManualClock m_clock;
};

TEST_F(SimpleAudioEngineFrameTest, MpegMusicPausesResumesWhereItPausedAndLoops)
{
    // 40 frames of 1152 samples at 32 kHz: 63504 frames at the output's rate.
    bundle.write("music/theme.mp3", mp3Frames(40));
    audio->playBackgroundMusic("music/theme.mp3", false);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    playMusicFor(20000);
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Time passes while paused; the music does not move on.
    playMusicFor(100000);
    nextFrame();
    EXPECT_EQ(listener.finishes, 0);

    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // 20000 + 30000 = 50000 of the 63504 frames. Had the 100000 frames spent paused counted, the
    // music would be over by now.
    playMusicFor(30000);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "restarted instead of resumed";
    nextFrame();
    EXPECT_EQ(listener.finishes, 0);
    // Now 70000 frames in all, past the end. Music restarted by the resume would have reached only
    // 50000 and would still be playing.
    playMusicFor(20000);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    nextFrame();
    EXPECT_EQ(listener.finishes, 1);

    // Looping, it plays through many lengths and never finishes.
    audio->playBackgroundMusic("music/theme.mp3", true);
    // 250000 / 63504 is about 3.9, so the music passes its end three times.
    playMusicFor(250000);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    nextFrame();
    EXPECT_EQ(listener.finishes, 1);
}

TEST_F(SimpleAudioEngineFrameTest, TheEndOfTheMusicIsHeardOnTheNextFrameAndNeverAfterEnd)
{
    // theme.wav lasts 3000 frames.
    audio->playBackgroundMusic("music/theme.wav", false);
    // Goes 2000 frames beyond the end, so the music is over, but the listener may hear of it only
    // on the main thread.
    playMusicFor(5000);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(listener.finishes, 0) << "heard on the feeder's thread";
    nextFrame();
    EXPECT_EQ(listener.finishes, 1);
    // The notice is delivered once; a further frame must not repeat it.
    nextFrame();
    EXPECT_EQ(listener.finishes, 1);

    // The music ends, and the engine goes before the next frame.
    audio->playBackgroundMusic("music/theme.wav", false);
    playMusicFor(5000);
    // The notice of the end is posted and waiting, but no frame has run it yet.
    EXPECT_EQ(LinuxAudioPump::sharedPump()->pendingCount(), 1u);
    SimpleAudioEngine::end();
    // end() has to drop the waiting notice; otherwise the next frame would call the listener on
    // behalf of a manager that is gone.
    EXPECT_EQ(LinuxAudioPump::sharedPump()->pendingCount(), 0u);
    nextFrame();
    EXPECT_EQ(listener.finishes, 1);
    audio = SimpleAudioEngine::sharedEngine();
}

// Files that cannot be decoded leave their buffer failed and every play of them refused, and
// take nothing from the effects that load.
TEST_F(SimpleAudioEngineTest, UnplayableEffectFilesAreRefusedAndOthersStillPlay)
{
    const std::string fmt16 = chunk("fmt ", formatBody(1, 1, 8000, 16));
    const std::string data = chunk("data", rampPcm(4, 1, 16));
    std::string bigEndian = riff(fmt16 + data);
    // Only the tag changes; the sizes and samples stay little-endian. The tag alone must be enough
    // to refuse the file.
    bigEndian.replace(0, 4, "RIFX");
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // Each WAV case spoils one thing in an otherwise valid file. The first declares 100000 bytes
    // of data but holds 8, four 16-bit samples. The last two are an MPEG frame cut off after 60
    // bytes and a PNG signature under an .mp3 name.
    const Case cases[] = {
        {"sfx/chunk_past_end.wav", riff(fmt16 + "data" + le32(100000) + rampPcm(4, 1, 16))},
        {"sfx/rifx.wav", bigEndian},
        {"sfx/no_channels.wav", riff(chunk("fmt ", formatBody(1, 0, 8000, 16)) + data)},
        {"sfx/three_channels.wav", riff(chunk("fmt ", formatBody(1, 3, 8000, 16)) + data)},
        {"sfx/24_bits.wav", riff(chunk("fmt ", formatBody(1, 1, 8000, 24)) + data)},
        {"sfx/rate_0.wav", riff(chunk("fmt ", formatBody(1, 1, 0, 16)) + data)},
        {"sfx/truncated.mp3", mp3Frames(1).substr(0, 60)},
        {"sfx/foreign.mp3", "\x89PNG\r\n\x1a\n" + std::string(2000, 'x')},
    };
    // Takes buffer 0 before the bad files are tried, so the checks after the loop can tell whether
    // they disturbed it.
    ASSERT_LT(audio->playEffect("sfx/hit.wav"), kCDPlayRefused);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bundle.write(c.name, c.bytes);
        EXPECT_EQ(audio->playEffect(c.name), 267312043u);
        // The second call must fail as well: a failed load may not leave an id behind that later
        // looks like a loaded sound.
        EXPECT_EQ(audio->playEffect(c.name), 267312043u);
        EXPECT_LT(audio->playEffect("sfx/hit.wav"), kCDPlayRefused);

        // The sound engine marks the buffer it tried to fill as failed, which no play accepts,
        // even when it held a sound before.
        ASSERT_TRUE(soundEngine()->loadBuffer(7, bundle.file("sfx/hit.wav").c_str()));
        EXPECT_FALSE(soundEngine()->loadBuffer(7, bundle.file(c.name).c_str()));
        EXPECT_FALSE(soundEngine()->validateBufferId(7));
        EXPECT_EQ(soundEngine()->playSound(7, 0, 1.0f, 0.0f, 1.0f, false), kCDPlayRefused);
    }
    EXPECT_TRUE(soundEngine()->validateBufferId(0));
    // The bad files were each offered an id and gave it back, so buffer 1 is empty after all of
    // them.
    EXPECT_FALSE(soundEngine()->validateBufferId(1));
}

}  // namespace
