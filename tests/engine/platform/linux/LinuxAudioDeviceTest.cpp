/*
 * Exercises the probing, opening and closing of LinuxAudioDevice against a fake output, so no
 * sound card is needed. The fixture installs fakeOpen and fakeClose, plain functions that reach
 * the running test's FakeOutput through g_fake. Its counters and noted thread show how often and
 * where the output was asked for, and its flags let a test freeze a probe midway. The probe's
 * answer outlives a test, so it is reset both before and after.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine.h"

namespace {

// Stands in for the sound library's default output: counts the asks, notes the thread, and can
// hold an ask until the test lets it go.
struct FakeOutput
{
    std::atomic<int> opens{0};
    std::atomic<int> closes{0};
    std::atomic<bool> present{false};
    std::thread::id openedOn;
    std::mutex mutex;
    std::condition_variable changed;
    // Set by the test and read by the asking thread, while waiting goes the other way; both are
    // guarded by the mutex.
    bool holding = false;
    bool waiting = false;
    // Distinct handles, never touched as devices.
    char devices[4] = {};
};

FakeOutput* g_fake = nullptr;

void* fakeOpen()
{
    FakeOutput& fake = *g_fake;
    {
        std::unique_lock<std::mutex> lock(fake.mutex);
        fake.openedOn = std::this_thread::get_id();
        fake.waiting = true;
        fake.changed.notify_all();
        // Waiting gives up the mutex, so release() can take it. With nothing held the condition is
        // true at once and the ask goes straight through.
        fake.changed.wait(lock, [&fake] { return !fake.holding; });
        fake.waiting = false;
    }
    // The old count picks the handle: the first ask gets devices[0], the second devices[1], a
    // fifth would get devices[0] again. Asks answered with null count too.
    const int n = fake.opens++;
    return fake.present ? &fake.devices[n % 4] : nullptr;
}

void fakeClose(void*)
{
    ++g_fake->closes;
}

class LinuxAudioDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        loopback = LinuxAudioDevice::usesLoopback();
        LinuxAudioDevice::setUseLoopback(false);
        LinuxAudioDevice::resetProbeForTesting();
        // Set before the fakes are installed, since fakeOpen dereferences it.
        g_fake = &fake;
        LinuxAudioDevice::setOutputForTesting(fakeOpen, fakeClose);
    }

    void TearDown() override
    {
        // A probe still held in fakeOpen could not finish. The reset then runs with the fakes and
        // g_fake in place, because it may hand an unclaimed device to fakeClose.
        release();
        LinuxAudioDevice::resetProbeForTesting();
        LinuxAudioDevice::setOutputForTesting(nullptr, nullptr);
        g_fake = nullptr;
        LinuxAudioDevice::setUseLoopback(loopback);
    }

    void hold()
    {
        std::lock_guard<std::mutex> lock(fake.mutex);
        fake.holding = true;
    }

    void waitUntilAsked()
    {
        std::unique_lock<std::mutex> lock(fake.mutex);
        // Needs hold() before the probe starts: otherwise waiting could turn true and false again
        // unseen, and this would block for good.
        fake.changed.wait(lock, [this] { return fake.waiting; });
    }

    void release()
    {
        {
            std::lock_guard<std::mutex> lock(fake.mutex);
            fake.holding = false;
        }
        fake.changed.notify_all();
    }

    FakeOutput fake;
    bool loopback = false;
};

TEST_F(LinuxAudioDeviceTest, WithoutASoundCardTheOutputIsAskedForOnceOffTheMainThread)
{
    LinuxAudioDevice::probeOutput();
    LinuxAudioDevice::probeOutput();
    // Every open, as the sound engine's and each music change's, gets the remembered answer.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LinuxAudioDevice::openDevice(), nullptr);

    EXPECT_EQ(fake.opens, 1);
    EXPECT_NE(fake.openedOn, std::this_thread::get_id());
}

TEST_F(LinuxAudioDeviceTest, TheProbesDeviceGoesToTheFirstOpenAndLaterOpensGetTheirOwn)
{
    fake.present = true;
    LinuxAudioDevice::probeOutput();
    void* first = LinuxAudioDevice::openDevice();
    EXPECT_EQ(first, &fake.devices[0]);
    EXPECT_EQ(fake.opens, 1);

    void* second = LinuxAudioDevice::openDevice();
    EXPECT_EQ(second, &fake.devices[1]);
    EXPECT_EQ(fake.opens, 2);
    EXPECT_EQ(fake.closes, 0);
}

TEST_F(LinuxAudioDeviceTest, OpensDuringTheProbeWaitForItsAnswer)
{
    hold();
    LinuxAudioDevice::probeOutput();
    waitUntilAsked();

    // The sound engine's worker and the main thread's music, both while the probe still asks.
    std::vector<void*> got(2, &fake.devices[3]);
    std::thread worker([&got] { got[0] = LinuxAudioDevice::openDevice(); });
    std::thread music([&got] { got[1] = LinuxAudioDevice::openDevice(); });
    // May run before either thread reaches openDevice; the expected result is the same, as the
    // answer is remembered.
    release();
    worker.join();
    music.join();

    // Both slots began as &devices[3], so null proves that the open returned it.
    EXPECT_EQ(got[0], nullptr);
    EXPECT_EQ(got[1], nullptr);
    EXPECT_EQ(fake.opens, 1);
}

TEST_F(LinuxAudioDeviceTest, AnOpenBeforeAnyProbeAsksItselfAndAnUnclaimedDeviceIsClosedOnReset)
{
    fake.present = true;
    EXPECT_EQ(LinuxAudioDevice::openDevice(), &fake.devices[0]);
    EXPECT_EQ(fake.openedOn, std::this_thread::get_id());
    LinuxAudioDevice::probeOutput();  // asked already
    EXPECT_EQ(fake.opens, 1);

    // The first device was claimed by openDevice, so this reset does not close it. The next
    // probe's device is claimed by nobody, and the second reset closes it: two opens, one close.
    LinuxAudioDevice::resetProbeForTesting();
    LinuxAudioDevice::probeOutput();
    LinuxAudioDevice::resetProbeForTesting();
    EXPECT_EQ(fake.opens, 2);
    EXPECT_EQ(fake.closes, 1);
}

TEST_F(LinuxAudioDeviceTest, LoopbackDevicesAreNotProbed)
{
    LinuxAudioDevice::setUseLoopback(true);
    LinuxAudioDevice::probeOutput();
    void* device = LinuxAudioDevice::openDevice();
    EXPECT_EQ(fake.opens, 0);
    LinuxAudioDevice::closeDevice(device);
}

}  // namespace
