/*
 * Calls the watch's start and end hooks by hand around code that opens sound outputs: one left
 * open must be reported and closed, while a balanced open and close must pass.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "core/audio/SimpleAudioEngine.h"
#include "platform/linux/LinuxAudioDevice.h"
#include "support/SoundDeviceWatch.h"

namespace {

const testing::TestInfo& thisTest()
{
    return *testing::UnitTest::GetInstance()->current_test_info();
}

// A test that leaves the sound engine running fails, and the engine is ended after it.
TEST(SoundDeviceWatchTest, FailsATestThatLeavesTheSoundEngineRunningAndEndsIt)
{
    const int before = LinuxAudioDevice::openOutputCount();
    SoundDeviceWatch watch;
    watch.OnTestStart(thisTest());
    SimpleAudioEngine::sharedEngine()->preloadEffect("missing.wav");
    // GTEST_SKIP returns at once, so the engine has to be ended first.
    if (LinuxAudioDevice::openOutputCount() == before) {
        SimpleAudioEngine::end();
        GTEST_SKIP() << "no sound output, not even the null one";
    }
    ASSERT_EQ(LinuxAudioDevice::openOutputCount(), before + 1);
    // The macro intercepts the reported failure, so this test passes only if the watch did report
    // it.
    EXPECT_NONFATAL_FAILURE(watch.OnTestEnd(thisTest()), "left 1 sound output device(s) open");
    EXPECT_EQ(LinuxAudioDevice::openOutputCount(), before);
}

TEST(SoundDeviceWatchTest, PassesATestThatClosesWhatItOpened)
{
    SoundDeviceWatch watch;
    watch.OnTestStart(thisTest());
    LinuxAudioDevice::closeDevice(LinuxAudioDevice::openDevice());
    watch.OnTestEnd(thisTest());
    EXPECT_FALSE(HasFailure());
}

}  // namespace
