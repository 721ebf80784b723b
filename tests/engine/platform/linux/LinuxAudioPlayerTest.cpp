#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine.h"
#include "support/AudioFixtures.h"
#include "support/TemporaryFolder.h"

using namespace AudioFixtures;

namespace {

struct RecordingDelegate : LinuxAudioPlayerDelegate
{
    void audioPlayerDidFinishPlaying(LinuxAudioPlayer*, bool successfully) override
    {
        finishes.push_back(successfully);
    }
    void audioPlayerBeginInterruption(LinuxAudioPlayer*) override { ++begins; }
    void audioPlayerEndInterruption(LinuxAudioPlayer*) override { ++ends; }

    std::vector<bool> finishes;
    int begins = 0;
    int ends = 0;
};

class LinuxAudioPlayerTest : public LoopbackAudioTest
{
protected:
    // A mono 16-bit sound at the loopback rate, so that one frame rendered plays one frame.
    std::unique_ptr<LinuxAudioPlayer> player(int frames, const std::string& name = "music.wav")
    {
        auto created = LinuxAudioPlayer::create(
            folder.write(name, wave(1, LinuxAudioDevice::kLoopbackRate, 16, rampPcm(frames, 1, 16))),
            nullptr);
        EXPECT_TRUE(created);
        if (created) created->setDelegate(&delegate);
        return created;
    }

    // Lets that many frames of time pass, with the feeder and the main thread doing their parts.
    void run(LinuxAudioPlayer& p, int frames)
    {
        constexpr int kStep = 512;
        for (int done = 0; done < frames; done += kStep) {
            p.feed();
            render(std::min(kStep, frames - done));
        }
        p.feed();
        LinuxAudioPump::sharedPump()->drain();
    }

    TemporaryFolder folder;
    RecordingDelegate delegate;
};

TEST_F(LinuxAudioPlayerTest, PlaysToTheEndAndTellsTheDelegateOnTheMainThread)
{
    auto p = player(3000);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->prepareToPlay());
    ASSERT_TRUE(p->play());
    EXPECT_TRUE(p->isPlaying());
    run(*p, 2500);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_TRUE(delegate.finishes.empty());

    // The feeder notices the end; the delegate hears of it only when the main thread drains.
    render(1000);
    p->feed();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(delegate.finishes.empty());
    EXPECT_EQ(LinuxAudioPump::sharedPump()->pendingCount(), 1u);
    LinuxAudioPump::sharedPump()->drain();
    EXPECT_EQ(delegate.finishes, std::vector<bool>{true});

    // Played out, it starts again from the beginning.
    ASSERT_TRUE(p->play());
    run(*p, 2500);
    EXPECT_TRUE(p->isPlaying());
    run(*p, 1000);
    EXPECT_EQ(delegate.finishes.size(), 2u);
}

TEST_F(LinuxAudioPlayerTest, PlayersSharingTheOutputPlayOnWhenAnotherGoes)
{
    auto first = player(3000, "first.wav");
    auto second = player(3000, "second.wav");
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->play());
    ASSERT_TRUE(second->play());
    run(*first, 1000);
    // The second is fed in the same rendered time; the first leaving must not close what it plays on.
    second->feed();
    first.reset();
    run(*second, 1000);
    EXPECT_TRUE(second->isPlaying());
    run(*second, 2000);
    EXPECT_FALSE(second->isPlaying());
    EXPECT_EQ(delegate.finishes, std::vector<bool>{true});

    // With none left the output closed; the next player opens it again.
    second.reset();
    auto third = player(1000, "third.wav");
    ASSERT_TRUE(third);
    ASSERT_TRUE(third->play());
    run(*third, 2000);
    EXPECT_EQ(delegate.finishes, (std::vector<bool>{true, true}));
}

TEST_F(LinuxAudioPlayerTest, LoopsTheGivenNumberOfTimes)
{
    auto p = player(1000);
    ASSERT_TRUE(p);
    p->setNumberOfLoops(2);
    EXPECT_EQ(p->numberOfLoops(), 2);
    ASSERT_TRUE(p->play());
    run(*p, 2600);
    EXPECT_TRUE(p->isPlaying());
    run(*p, 1000);
    EXPECT_EQ(delegate.finishes.size(), 1u);

    p->setNumberOfLoops(-1);
    ASSERT_TRUE(p->play());
    run(*p, 20000);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(delegate.finishes.size(), 1u);
}

TEST_F(LinuxAudioPlayerTest, PauseAndStopKeepThePositionAndRewindGoesBack)
{
    auto p = player(3000);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->play());
    run(*p, 2000);
    p->pause();
    EXPECT_FALSE(p->isPlaying());
    run(*p, 10000);
    ASSERT_TRUE(p->play());
    run(*p, 600);
    p->stop();
    EXPECT_FALSE(p->isPlaying());
    run(*p, 10000);
    EXPECT_TRUE(delegate.finishes.empty());
    ASSERT_TRUE(p->play());
    run(*p, 1000);
    EXPECT_EQ(delegate.finishes.size(), 1u);

    // Rewinding while playing gives the whole length again.
    ASSERT_TRUE(p->play());
    run(*p, 2500);
    p->rewind();
    EXPECT_TRUE(p->isPlaying());
    run(*p, 2500);
    EXPECT_EQ(delegate.finishes.size(), 1u);
    run(*p, 1000);
    EXPECT_EQ(delegate.finishes.size(), 2u);
}

TEST_F(LinuxAudioPlayerTest, RewoundWhilePausedItPlaysTheWholeLengthAgain)
{
    auto p = player(3000);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->play());
    run(*p, 2500);
    p->pause();
    p->rewind();
    EXPECT_FALSE(p->isPlaying());
    ASSERT_TRUE(p->play());
    run(*p, 2500);
    EXPECT_TRUE(p->isPlaying());
    run(*p, 1000);
    EXPECT_EQ(delegate.finishes, std::vector<bool>{true});
}

TEST_F(LinuxAudioPlayerTest, PlaysMpegAudio)
{
    auto p = LinuxAudioPlayer::create(folder.write("music.mp3", mp3Frames(12)), nullptr);
    ASSERT_TRUE(p);
    p->setDelegate(&delegate);
    ASSERT_TRUE(p->play());
    // At most 12 frames of 1152 samples at 32 kHz, played at 44.1 kHz.
    run(*p, 12 * kMp3FrameSamples * LinuxAudioDevice::kLoopbackRate / kMp3Rate + 2048);
    EXPECT_EQ(delegate.finishes, std::vector<bool>{true});
}

TEST_F(LinuxAudioPlayerTest, ADecodingFailureMidwayEndsThePlayUnsuccessfully)
{
    // More than the feeder decodes ahead.
    auto p = player(60000);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->play());
    // The file loses its samples under the player.
    folder.write("music.wav", wave(1, LinuxAudioDevice::kLoopbackRate, 16, ""));
    run(*p, 60000);
    EXPECT_EQ(delegate.finishes, std::vector<bool>{false});
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(LinuxAudioPlayerTest, FilesThatCannotBePlayedAreRefused)
{
    std::string error;
    EXPECT_FALSE(LinuxAudioPlayer::create(folder.file("absent.mp3"), &error));
    EXPECT_NE(error, "");
    EXPECT_FALSE(LinuxAudioPlayer::create(folder.write("bad.wav", "RIFF\x04\0\0\0WAVE"), nullptr));
    EXPECT_FALSE(LinuxAudioPlayer::create(folder.write("bad.mp3", std::string(3000, 'x')), nullptr));
}

TEST_F(LinuxAudioPlayerTest, APlayerThatGoesDropsTheEventsItPosted)
{
    auto p = player(500);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->play());
    render(2000);
    p->feed();
    ASSERT_EQ(LinuxAudioPump::sharedPump()->pendingCount(), 1u);
    p.reset();
    EXPECT_EQ(LinuxAudioPump::sharedPump()->pendingCount(), 0u);
    LinuxAudioPump::sharedPump()->drain();
    EXPECT_TRUE(delegate.finishes.empty());
}

TEST_F(LinuxAudioPlayerTest, OnlyAPlayingPlayerIsInterrupted)
{
    auto playing = player(3000, "a.wav");
    RecordingDelegate pausedDelegate;
    auto paused = player(3000, "b.wav");
    ASSERT_TRUE(playing && paused);
    paused->setDelegate(&pausedDelegate);
    ASSERT_TRUE(playing->play());
    ASSERT_TRUE(paused->play());
    paused->pause();

    LinuxAudioSession* session = LinuxAudioSession::sharedInstance();
    session->beginInterruption();
    EXPECT_TRUE(session->isInterrupted());
    EXPECT_FALSE(playing->isPlaying());
    EXPECT_EQ(delegate.begins, 1);
    EXPECT_EQ(pausedDelegate.begins, 0);
    // A second report of the same interruption changes nothing.
    session->beginInterruption();
    EXPECT_EQ(delegate.begins, 1);

    session->endInterruption();
    EXPECT_FALSE(session->isInterrupted());
    EXPECT_EQ(delegate.ends, 1);
    EXPECT_EQ(pausedDelegate.ends, 0);
    // Restarting is the delegate's choice.
    EXPECT_FALSE(playing->isPlaying());
    session->endInterruption();
    EXPECT_EQ(delegate.ends, 1);
}

// The real output (a silent one under ALSOFT_DRIVERS=null) with its own feeder thread.
TEST(LinuxAudioPlayerFeederTest, PlaysOnTheDefaultOutputAndStopsItsFeederWhenItGoes)
{
    TemporaryFolder folder;
    auto p =
        LinuxAudioPlayer::create(folder.write("m.wav", wave(1, 22050, 16, rampPcm(22050, 1, 16))), nullptr);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->play());
    EXPECT_TRUE(p->isPlaying());
    p->pause();
    EXPECT_FALSE(p->isPlaying());
    ASSERT_TRUE(p->play());
    p.reset();
    LinuxAudioPump::sharedPump()->drain();
}

// A process that exits while music plays, as the game does from any screen: the feeder must be
// ended before the pump it posts to and the sound library are taken down, or it writes to them
// after they are gone. The child's own exit handler, registered before any audio, runs after the
// pump is destroyed and finds the music still playing when nothing ended its feeder.
TEST(LinuxAudioPlayerFeederDeathTest, TheProcessExitEndsTheFeedersBeforeThePumpGoes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TemporaryFolder folder;
    const std::string path = folder.write("m.wav", wave(1, 22050, 16, rampPcm(2205, 1, 16)));
    EXPECT_EXIT(
        {
            // Left to the exit, as the game's music is: the process ends with it.
            static LinuxAudioPlayer* playing = nullptr;
            std::atexit([] {
                if (playing != nullptr && playing->isPlaying()) std::_Exit(3);
            });
            playing = LinuxAudioPlayer::create(path, nullptr).release();
            if (playing == nullptr) std::_Exit(2);
            playing->setNumberOfLoops(-1);
            if (!playing->play()) std::_Exit(2);
            // The exit skips the folder's own end; the open file plays on without its name.
            std::filesystem::remove_all(folder.path());
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
