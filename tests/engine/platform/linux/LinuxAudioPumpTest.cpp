/*
 * Covers the queue that carries callbacks from other threads to the one that drains it. Callbacks
 * are posted under an owner's address, run in order by drain(), and can be cancelled by that
 * address. Attached to a run loop, the pump is drained by the loop's steps instead of by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine.h"

namespace {

TEST(LinuxAudioPumpTest, RunsCallbacksInOrderIncludingThosePostedMeanwhile)
{
    LinuxAudioPump pump;
    std::string log;
    const int a = 0;
    const int b = 0;
    // Runs first and queues "3" behind the waiting "2", so a single drain gives "123".
    pump.post(&a, [&] {
        log += "1";
        pump.post(&a, [&] { log += "3"; });
    });
    // Posted from another thread, as a feeder does.
    std::thread([&] { pump.post(&b, [&] { log += "2"; }); }).join();
    EXPECT_EQ(pump.pendingCount(), 2u);
    EXPECT_EQ(log, "");
    pump.drain();
    EXPECT_EQ(log, "123");
    EXPECT_EQ(pump.pendingCount(), 0u);
}

TEST(LinuxAudioPumpTest, ACallbackCanCancelThoseBehindIt)
{
    LinuxAudioPump pump;
    std::string log;
    // Equal in value to other; the two addresses tell the owners apart.
    const int goner = 0;
    const int other = 0;
    pump.post(&other, [&] {
        log += "a";
        // Removes both of goner's callbacks, the one next in line and the one behind "b", leaving
        // "ab".
        pump.cancel(&goner);
    });
    pump.post(&goner, [&] { log += "x"; });
    pump.post(&other, [&] { log += "b"; });
    pump.post(&goner, [&] { log += "y"; });
    pump.drain();
    EXPECT_EQ(log, "ab");
}

TEST(LinuxAudioPumpTest, DrainsOnEveryRefreshOfTheRunLoopItIsAttachedTo)
{
    CCManualClock clock({1000, 0});
    CCClock::setShared(&clock);
    {
        // Declared before the pump, so the pump is destroyed first, while its loop still exists.
        // The block ends both before the shared clock is taken away.
        CCRunLoop loop;
        LinuxAudioPump pump;
        pump.attachToRunLoop(&loop);
        pump.attachToRunLoop(&loop);
        EXPECT_EQ(loop.getTimerCount(), 1u);
        int runs = 0;
        pump.post(&pump, [&] { ++runs; });
        loop.step();
        EXPECT_EQ(runs, 1);
        pump.post(&pump, [&] { ++runs; });
        pump.post(&pump, [&] { ++runs; });
        loop.step();
        EXPECT_EQ(runs, 3);

        // Detached, it leaves the loop and its callbacks wait; attached again, it drains them.
        pump.detachFromRunLoop();
        EXPECT_EQ(loop.getTimerCount(), 0u);
        pump.post(&pump, [&] { ++runs; });
        loop.step();
        EXPECT_EQ(runs, 3);
        pump.attachToRunLoop(&loop);
        EXPECT_EQ(loop.getTimerCount(), 1u);
        loop.step();
        EXPECT_EQ(runs, 4);
    }
    CCClock::setShared(nullptr);
}

}  // namespace
