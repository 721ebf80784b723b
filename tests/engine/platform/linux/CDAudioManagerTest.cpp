/*
 * Drives the shared CDAudioManager on a loopback device and checks what plays, and what is kept,
 * through pausing, muting, disabling, interruptions and the application's notifications. Playback
 * moves on as a test renders, so music lengths and positions are counted in frames: run() feeds
 * the music player, renders and then drains the queued events. The manager, the audio session and
 * the notification center are shared by the whole process, so the fixture resets the manager
 * before and after a test and removes its own observers. A mode to configure, or a counter for the
 * creation notification, must be in place before the first call of manager().
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "engine.h"
#include "support/AudioFixtures.h"
#include "support/TemporaryFolder.h"

using namespace AudioFixtures;

namespace {

// Counts the calls of musicDone. It derives from CCObject because SEL_CallFunc is a pointer to a
// member of CCObject, which makes the cast in the test possible.
class CompletionListener : public CCObject
{
public:
    void musicDone() { ++calls; }
    int calls = 0;
};

struct FileChangeDelegate : CDLongAudioSourceDelegate
{
    void cdAudioSourceFileDidChange(CDLongAudioSource*) override { ++changes; }
    int changes = 0;
};

class CDAudioManagerTest : public LoopbackAudioTest
{
protected:
    // Every test starts as a process that never made a manager, whatever ran before it.
    CDAudioManagerTest() { CDAudioManager::resetForTesting(); }
    // The default center outlives the fixture, so observers registered under this must go before
    // the address becomes invalid.
    ~CDAudioManagerTest() override
    {
        CDAudioManager::resetForTesting();
        CCPlatformNotificationCenter::defaultCenter()->removeObserver(this);
    }

    // The first call in a test creates the manager, so whatever should affect or observe the
    // creation has to come earlier.
    CDAudioManager* manager() { return CDAudioManager::sharedManager(); }

    // Mono 16-bit music at the loopback rate: one frame rendered plays one frame.
    std::string music(const std::string& name, int frames)
    {
        return folder.write(name, wave(1, LinuxAudioDevice::kLoopbackRate, 16, rampPcm(frames, 1, 16)));
    }

    // Lets time pass for the music channel, feeding it and draining the main thread's events.
    void run(int frames)
    {
        // Rendering goes in small steps so that the player is fed in between: run(2000) renders
        // three times 512 frames and then 464.
        constexpr int kStep = 512;
        for (int done = 0; done < frames; done += kStep) {
            feed();
            render(std::min(kStep, frames - done));
        }
        // Feeds once more after the last render, so that the player can take note of what was
        // played before the events are drained.
        feed();
        LinuxAudioPump::sharedPump()->drain();
    }

    void feed()
    {
        // There is no player until a file has been opened, and none after a failed opening.
        if (LinuxAudioPlayer* player = manager()->backgroundMusic()->audioSourcePlayer()) player->feed();
    }

    // Plays a short silent effect. A result below kCDPlayRefused means that it was accepted; other
    // values give the reason why not.
    uint32_t playEffect()
    {
        // 4410 zero bytes are 2205 mono 16-bit samples, 50 ms at 44100 Hz.
        static const std::vector<char> pcm(4410, 0);
        CDSoundEngine* engine = manager()->soundEngine();
        // Loads the buffer once for an engine; an engine made after a reset gets it anew.
        if (!engine->validateBufferId(0)) {
            engine->loadBufferFromData(0, pcm.data(), kMono16, static_cast<int>(pcm.size()), 44100);
        }
        return engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    }

    // Starts counting notifications of this name and returns the index of the count in counters.
    // Posts made before the call are not counted.
    int countNotifications(const char* name)
    {
        // The observer shares ownership of the number, so it stays valid when the vector grows or
        // goes away.
        auto counter = std::make_shared<int>(0);
        CCPlatformNotificationCenter::defaultCenter()->addObserver(
            this, name, [counter](const CCPlatformNotification&) { ++*counter; });
        counters.push_back(counter);
        return static_cast<int>(counters.size()) - 1;
    }

    TemporaryFolder folder;
    std::vector<std::shared_ptr<int>> counters;
};

TEST_F(CDAudioManagerTest, IsCreatedOnceAndAnewAfterEnd)
{
    const int created = countNotifications(kCDN_AudioManagerInitialised);
    EXPECT_EQ(CDAudioManager::sharedManagerState(), 0);
    CDAudioManager* first = manager();
    EXPECT_EQ(CDAudioManager::sharedManagerState(), 2);
    EXPECT_EQ(manager(), first);
    EXPECT_EQ(*counters[created], 1);
    ASSERT_TRUE(first->soundEngine());
    EXPECT_TRUE(first->soundEngine()->functioning());
    EXPECT_EQ(first->audioSourceForChannel(0), first->backgroundMusic());
    EXPECT_TRUE(first->audioSourceForChannel(0)->backgroundMusic());
    EXPECT_FALSE(first->audioSourceForChannel(1)->backgroundMusic());
    // Channels 0 and 1 are the only ones; their neighbours on both sides give null.
    EXPECT_EQ(first->audioSourceForChannel(2), nullptr);
    EXPECT_EQ(first->audioSourceForChannel(-1), nullptr);

    CDAudioManager::end();
    EXPECT_EQ(CDAudioManager::sharedManagerState(), 2);
    manager();
    // The second notification proves the new creation. Comparing pointers would not, since a new
    // manager may be given the old one's address.
    EXPECT_EQ(*counters[created], 2);
}

TEST_F(CDAudioManagerTest, TheModeChoosesTheCategoryAndWhetherMusicPlays)
{
    struct Case
    {
        int mode;
        const char* category;
        bool music;
    };
    // Nothing else plays on this platform, so mode 2 always lets the music play.
    const Case cases[] = {
        {0, kCDAudioSessionCategoryAmbient, false},      {1, kCDAudioSessionCategorySoloAmbient, true},
        {2, kCDAudioSessionCategorySoloAmbient, true},   {3, kCDAudioSessionCategoryPlayback, true},
        {4, kCDAudioSessionCategoryPlayAndRecord, true}, {9, kCDAudioSessionCategorySoloAmbient, true},
    };
    // One manager goes through the modes in turn, so a change has to replace the earlier category.
    // The unknown mode 9 ends up like mode 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        manager()->setMode(c.mode);
        EXPECT_EQ(LinuxAudioSession::sharedInstance()->category(), c.category);
        EXPECT_EQ(manager()->willPlayBackgroundMusic(), c.music);
    }
    EXPECT_FALSE(manager()->isOtherAudioPlaying());
    EXPECT_FALSE(manager()->isDeviceMuted());
}

TEST_F(CDAudioManagerTest, AConfiguredModeIsUsedForTheCreation)
{
    // Must come before the first manager(), which creates the manager with this mode.
    CDAudioManager::configure(0);
    EXPECT_FALSE(manager()->willPlayBackgroundMusic());
    manager()->playBackgroundMusic(music("a.wav", 3000).c_str(), true);
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    // Effects still play.
    EXPECT_LT(playEffect(), kCDPlayRefused);
}

TEST_F(CDAudioManagerTest, MusicPausesResumesAndStops)
{
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    manager()->playBackgroundMusic(music("a.wav", 5000).c_str(), false);
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());
    run(2000);

    manager()->pauseBackgroundMusic();
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    EXPECT_TRUE(manager()->backgroundMusic()->paused());
    manager()->resumeBackgroundMusic();
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());
    // Resumed where it was paused: 3000 frames are left.
    run(2500);
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());

    manager()->stopBackgroundMusic();
    EXPECT_FALSE(manager()->backgroundMusic()->paused());
    // Not paused, so there is nothing to resume.
    manager()->resumeBackgroundMusic();
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
}

TEST_F(CDAudioManagerTest, PlayingTheLoadedFileAgainRestartsItWithTheSamePlayer)
{
    FileChangeDelegate changes;
    const std::string a = music("a.wav", 3000);
    manager()->playBackgroundMusic(a.c_str(), false);
    // Set after the first load, so that only later changes of file are counted.
    manager()->backgroundMusic()->setDelegate(&changes);
    LinuxAudioPlayer* player = manager()->backgroundMusic()->audioSourcePlayer();
    ASSERT_TRUE(player);
    // Leaves 500 of the 3000 frames. If the music merely went on, the second run of 2500 would go
    // past its end.
    run(2500);

    manager()->playBackgroundMusic(a.c_str(), false);
    EXPECT_EQ(manager()->backgroundMusic()->audioSourcePlayer(), player);
    EXPECT_EQ(changes.changes, 0);
    // From the beginning: 2500 frames later it still plays.
    run(2500);
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());

    manager()->playBackgroundMusic(music("b.wav", 3000).c_str(), true);
    EXPECT_EQ(changes.changes, 1);
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());
    // Looping is passed on as -1, which means without end.
    EXPECT_EQ(manager()->backgroundMusic()->numberOfLoops(), -1);
}

TEST_F(CDAudioManagerTest, MutedMusicNeitherStartsNorStartsOnUnmute)
{
    manager()->setMute(true);
    EXPECT_TRUE(manager()->soundEngine()->mute());
    manager()->playBackgroundMusic(music("a.wav", 3000).c_str(), true);
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    // Loaded while muted, the player is silent.
    EXPECT_FLOAT_EQ(manager()->backgroundMusic()->audioSourcePlayer()->volume(), 0.0f);
    // The source remembers the volume it should have, while the player carries the one in effect.
    // Unmuting copies the first to the second.
    EXPECT_FLOAT_EQ(manager()->backgroundMusic()->volume(), 1.0f);

    manager()->setMute(false);
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    EXPECT_FALSE(manager()->soundEngine()->mute());
    EXPECT_FLOAT_EQ(manager()->backgroundMusic()->audioSourcePlayer()->volume(), 1.0f);
}

TEST_F(CDAudioManagerTest, VolumeIsKeptWhileMuted)
{
    CDLongAudioSource* source = manager()->backgroundMusic();
    // Loads the file and creates the player without starting it.
    manager()->preloadBackgroundMusic(music("a.wav", 3000).c_str());
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    source->setVolume(0.4f);
    EXPECT_FLOAT_EQ(source->audioSourcePlayer()->volume(), 0.4f);
    source->setMute(true);
    // While muted, the new volume is only stored: the source reports 0.6 and the player stays at 0
    // until the mute is lifted.
    source->setVolume(0.6f);
    EXPECT_FLOAT_EQ(source->volume(), 0.6f);
    EXPECT_FLOAT_EQ(source->audioSourcePlayer()->volume(), 0.0f);
    source->setMute(false);
    EXPECT_FLOAT_EQ(source->audioSourcePlayer()->volume(), 0.6f);
}

TEST_F(CDAudioManagerTest, DisablingPausesAndRewindsUntilEnabledAgain)
{
    manager()->playBackgroundMusic(music("a.wav", 3000).c_str(), false);
    run(2500);
    manager()->setEnabled(false);
    EXPECT_FALSE(manager()->soundEngine()->enabled());
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    // Switched off is not the same as paused.
    EXPECT_FALSE(manager()->backgroundMusic()->paused());
    // A disabled source ignores play().
    manager()->backgroundMusic()->play();
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    EXPECT_EQ(playEffect(), kCDPlayRefused);

    manager()->setEnabled(true);
    manager()->backgroundMusic()->play();
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());
    // Rewound when it was switched off.
    run(2500);
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());
}

TEST_F(CDAudioManagerTest, TheCompletionListenerHearsTheEndOfTheMusic)
{
    // The test owns the reference made by new and releases it at the end, after the last look at
    // calls.
    auto* listener = new CompletionListener();
    manager()->setBackgroundMusicCompletionListener(
        listener, static_cast<SEL_CallFunc>(&CompletionListener::musicDone));
    manager()->playBackgroundMusic(music("a.wav", 1000).c_str(), false);
    // Goes well past the 1000 frames. The listener is called when run() drains the events at its
    // end.
    run(3000);
    EXPECT_EQ(listener->calls, 1);
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    // Channel 1 has no delegate.
    CDLongAudioSource* other = manager()->audioSourceLoad(music("b.wav", 500).c_str(), 1);
    ASSERT_TRUE(other);
    // The fixture's run() feeds only the background music, so this channel's player is fed by
    // hand, in the same order: feed, render, feed, drain.
    other->play();
    other->audioSourcePlayer()->feed();
    render(2000);
    other->audioSourcePlayer()->feed();
    LinuxAudioPump::sharedPump()->drain();
    EXPECT_FALSE(other->isPlaying());
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(manager()->audioSourceLoad("x.wav", 5), nullptr);
    listener->release();
}

TEST_F(CDAudioManagerTest, MusicThatCannotBeOpenedStaysSilent)
{
    manager()->playBackgroundMusic(folder.write("bad.mp3", "not music").c_str(), true);
    // A failed opening leaves the source in state 1 without a player.
    EXPECT_EQ(manager()->backgroundMusic()->state(), 1);
    EXPECT_EQ(manager()->backgroundMusic()->audioSourcePlayer(), nullptr);
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    // With no player there is nothing to act on, and these calls must get by without one.
    manager()->pauseBackgroundMusic();
    manager()->resumeBackgroundMusic();
    manager()->rewindBackgroundMusic();
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
}

TEST_F(CDAudioManagerTest, AnInterruptionTakesTheContextAwayUntilItEnds)
{
    manager()->playBackgroundMusic(music("a.wav", 3000).c_str(), true);
    ASSERT_LT(playEffect(), kCDPlayRefused);
    LinuxAudioSession* session = LinuxAudioSession::sharedInstance();

    session->beginInterruption();
    EXPECT_FALSE(session->isActive());
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    session->endInterruption();
    EXPECT_TRUE(session->isActive());
    // An accepted effect shows that the OpenAL context is in use again.
    EXPECT_LT(playEffect(), kCDPlayRefused);
    // The music goes on by itself.
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());
}

TEST_F(CDAudioManagerTest, APlayDuringAnInterruptionBringsTheContextBack)
{
    const int badContext = countNotifications(kCDN_BadAlContext);
    ASSERT_LT(playEffect(), kCDPlayRefused);
    // Calls the manager's handler directly, without the session, so no end of the interruption
    // will follow to bring the context back.
    manager()->audioSessionInterrupted();
    // This play fails for lack of a context, posts kCDN_BadAlContext and has the context restored,
    // so the next one succeeds.
    EXPECT_EQ(playEffect(), kCDNoSource);
    EXPECT_EQ(*counters[badContext], 1);
    EXPECT_LT(playEffect(), kCDPlayRefused);
}

TEST_F(CDAudioManagerTest, ARefusedActivationIsRetriedTenTimesAndTheContextRestoredAnyway)
{
    std::vector<double> waits;
    LinuxAudioSession* session = LinuxAudioSession::sharedInstance();
    // Records the waits instead of sleeping, which would take 10 times 0.5 s.
    session->setSleepHandler([&](double seconds) { waits.push_back(seconds); });
    // Allows deactivation and refuses activation.
    session->setActivationHandler([](bool active) { return !active; });
    ASSERT_LT(playEffect(), kCDPlayRefused);

    session->beginInterruption();
    session->endInterruption();
    EXPECT_EQ(waits, std::vector<double>(10, 0.5));
    // Effects play although the session never became active.
    EXPECT_LT(playEffect(), kCDPlayRefused);

    // Activation that works at the third try stops the retries there.
    int tries = 0;
    waits.clear();
    // The || skips the count for deactivations, so tries counts activations only. The first two
    // fail, with a wait after each, and the third succeeds: two waits.
    session->setActivationHandler([&](bool active) { return !active || ++tries == 3; });
    session->beginInterruption();
    session->endInterruption();
    EXPECT_EQ(waits.size(), 2u);
    // The session outlives the test and the handlers refer to its local variables, so they must be
    // taken out before those are gone.
    session->setSleepHandler(nullptr);
    session->setActivationHandler(nullptr);
}

TEST_F(CDAudioManagerTest, PausedOrSwitchedOffMusicStaysSoAfterAnInterruption)
{
    LinuxAudioSession* session = LinuxAudioSession::sharedInstance();
    manager()->playBackgroundMusic(music("a.wav", 3000).c_str(), true);
    session->beginInterruption();
    // Pausing during the interruption cancels the automatic restart at its end.
    manager()->pauseBackgroundMusic();
    session->endInterruption();
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());

    // Gets the music playing again, so that the next interruption has something to stop.
    manager()->resumeBackgroundMusic();
    session->beginInterruption();
    manager()->setEnabled(false);
    session->endInterruption();
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());

    // Music the mode does not allow is not restarted either.
    manager()->setEnabled(true);
    // Enabled and started again, so that only the change of mode can keep the music silent
    // afterwards.
    manager()->backgroundMusic()->play();
    session->beginInterruption();
    manager()->setMode(0);
    session->endInterruption();
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
}

TEST_F(CDAudioManagerTest, ItsOwnHandlingOfResigningActiveStopsAndResumesTheMusic)
{
    CCPlatformNotificationCenter* center = CCPlatformNotificationCenter::defaultCenter();
    manager()->playBackgroundMusic(music("a.wav", 3000).c_str(), true);

    // Not switched on: the application's notifications change nothing.
    center->postNotification(kCCApplicationWillResignActiveNotification);
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());

    // The true makes the manager observe the application's notifications itself.
    manager()->setResignBehavior(kCDResignBehaviorStopAndResume, true);
    center->postNotification(kCCApplicationWillResignActiveNotification);
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    // While the application is inactive the category is ambient; becoming active brings back the
    // one that belongs to the mode.
    EXPECT_EQ(LinuxAudioSession::sharedInstance()->category(), kCDAudioSessionCategoryAmbient);
    center->postNotification(kCCApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());
    EXPECT_EQ(LinuxAudioSession::sharedInstance()->category(), kCDAudioSessionCategorySoloAmbient);

    // Becoming active without having resigned does nothing.
    manager()->stopBackgroundMusic();
    center->postNotification(kCCApplicationDidBecomeActiveNotification);
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());

    manager()->backgroundMusic()->play();
    // The false does not end the observing switched on above: resigning still stops the music, and
    // with this behavior becoming active leaves it stopped.
    manager()->setResignBehavior(kCDResignBehaviorStop, false);
    center->postNotification(kCCApplicationWillResignActiveNotification);
    center->postNotification(kCCApplicationDidBecomeActiveNotification);
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());

    manager()->backgroundMusic()->play();
    center->postNotification(kCCApplicationWillTerminateNotification);
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
}

TEST_F(CDAudioManagerTest, CanBeCreatedOnAWorkerThread)
{
    // The observer runs on the thread that posts, here the worker, so done needs the mutex.
    std::mutex mutex;
    std::condition_variable created;
    bool done = false;
    CCPlatformNotificationCenter::defaultCenter()->addObserver(this, kCDN_AudioManagerInitialised,
                                                               [&](const CCPlatformNotification&) {
                                                                   std::lock_guard<std::mutex> lock(mutex);
                                                                   done = true;
                                                                   // Notifying with the lock held keeps the test from
                                                                   // leaving wait(), and destroying the condition
                                                                   // variable, before this call is over.
                                                                   created.notify_all();
                                                               });
    CDAudioManager::initAsynchronously(kCDAudioModeEffectsOnly);
    // The state changes before the request returns, which lets a second request see that one is
    // under way.
    EXPECT_NE(CDAudioManager::sharedManagerState(), 0);
    // A second request while the first is under way is ignored.
    CDAudioManager::initAsynchronously(kCDAudioModeEffectsAndMusic);
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate also covers a notification that came before the wait began.
        created.wait(lock, [&] { return done; });
    }
    EXPECT_EQ(CDAudioManager::sharedManagerState(), 2);
    // The first request's mode was used: with the second one's, music would be allowed.
    EXPECT_FALSE(manager()->willPlayBackgroundMusic());
    EXPECT_TRUE(manager()->soundEngine()->functioning());
}

}  // namespace
