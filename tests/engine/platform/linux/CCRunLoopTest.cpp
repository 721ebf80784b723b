#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/linux/CCClock.h"
#include "platform/linux/CCDisplayTimer.h"
#include "platform/linux/CCRunLoop.h"

namespace {

class CCRunLoopTest : public ::testing::Test
{
protected:
    void SetUp() override { CCClock::setShared(&clock_); }
    void TearDown() override { CCClock::setShared(nullptr); }

    int64_t elapsed() { return clock_.now().totalMicroseconds() - 1000 * 1000000LL; }

    CCManualClock clock_{{1000, 0}};
    CCRunLoop loop_;
};

TEST_F(CCRunLoopTest, TimerFiresOnEveryNthRefresh)
{
    struct Case
    {
        int interval;
        int firesPerSecond;
    };
    // 1/60 s, 1/30 s, the 4 frames per second of a paused director, and values below 1.
    const Case cases[] = {{1, 60}, {2, 30}, {15, 4}, {0, 60}, {-3, 60}};
    for (const Case& c : cases) {
        CCRunLoop loop;
        int fires = 0;
        auto timer = CCDisplayTimer::create([&] { ++fires; });
        timer->setFrameInterval(c.interval);
        timer->addToRunLoop(&loop);
        for (int i = 0; i < 60; ++i) loop.step();
        EXPECT_EQ(fires, c.firesPerSecond) << "interval " << c.interval;
        timer->invalidate();
    }
}

TEST_F(CCRunLoopTest, StepsAdvanceTheClockBySixtiethsWithoutSleeping)
{
    std::vector<int64_t> fireTimes;
    auto timer = CCDisplayTimer::create([&] { fireTimes.push_back(elapsed()); });
    timer->setFrameInterval(2);
    timer->addToRunLoop(&loop_);
    for (int i = 0; i < 7; ++i) loop_.step();
    // The first refresh starts the schedule at once; every second one fires.
    EXPECT_EQ(fireTimes, (std::vector<int64_t>{16666, 50000, 83333}));
}

TEST_F(CCRunLoopTest, TimerCanReplaceItselfFromItsOwnAction)
{
    // As the director's caller does when the interval changes: drop the running timer and
    // start a new one with the new interval.
    std::shared_ptr<CCDisplayTimer> current;
    std::vector<int> log;
    int refresh = 0;
    current = CCDisplayTimer::create([&] {
        log.push_back(refresh);
        current->invalidate();
        current = CCDisplayTimer::create([&] { log.push_back(100 + refresh); });
        current->setFrameInterval(3);
        current->addToRunLoop(&loop_);
    });
    current->addToRunLoop(&loop_);
    for (refresh = 1; refresh <= 7; ++refresh) loop_.step();
    EXPECT_EQ(log, (std::vector<int>{1, 104, 107}));
    EXPECT_EQ(loop_.getTimerCount(), 1u);
}

TEST_F(CCRunLoopTest, InvalidatedTimerNeverFiresNorComesBack)
{
    int firesA = 0;
    int firesB = 0;
    auto b = CCDisplayTimer::create([&] { ++firesB; });
    // a runs first and invalidates b within the same refresh.
    auto a = CCDisplayTimer::create([&] {
        ++firesA;
        b->invalidate();
    });
    a->addToRunLoop(&loop_);
    b->addToRunLoop(&loop_);
    loop_.step();
    EXPECT_EQ(firesA, 1);
    EXPECT_EQ(firesB, 0);
    EXPECT_FALSE(b->isValid());

    b->addToRunLoop(&loop_);
    loop_.step();
    EXPECT_EQ(firesB, 0);
    EXPECT_EQ(loop_.getTimerCount(), 1u);
}

TEST_F(CCRunLoopTest, TimerMovesBetweenLoopsAndOutlivesThem)
{
    int fires = 0;
    auto timer = CCDisplayTimer::create([&] { ++fires; });
    {
        CCRunLoop other;
        timer->addToRunLoop(&other);
        timer->addToRunLoop(&loop_);
        EXPECT_EQ(other.getTimerCount(), 0u);
        other.step();
        EXPECT_EQ(fires, 0);
        loop_.step();
        EXPECT_EQ(fires, 1);

        auto kept = CCDisplayTimer::create([] {});
        kept->addToRunLoop(&other);
        // other goes away first; kept must not reach back into it.
        timer = kept;
    }
    timer->invalidate();
    EXPECT_FALSE(timer->isValid());
}

TEST_F(CCRunLoopTest, RunEndsWhenAnActionStopsTheLoop)
{
    int fires = 0;
    auto timer = CCDisplayTimer::create([&] {
        if (++fires == 5) loop_.stop();
        EXPECT_TRUE(loop_.isRunning());
    });
    timer->addToRunLoop(&loop_);
    loop_.run();
    EXPECT_EQ(fires, 5);
    EXPECT_FALSE(loop_.isRunning());
    EXPECT_EQ(elapsed(), 4 * 1000000 / 60);
}

TEST_F(CCRunLoopTest, AWakeBringsTheNextRefreshForwardButNoSoonerThanHalfARefresh)
{
    std::vector<int64_t> fireTimes;
    auto timer = CCDisplayTimer::create([&] { fireTimes.push_back(elapsed()); });
    timer->addToRunLoop(&loop_);
    loop_.step();
    // A wake while no wait is under way: the next refresh comes half a refresh after the last,
    // and the schedule goes on from there.
    loop_.wake();
    loop_.step();
    loop_.step();
    // Woken later than half a refresh after the last: the refresh comes at once.
    clock_.advance(16000);
    loop_.wake();
    loop_.step();
    // Two wakes are one; no wake, no early refresh.
    loop_.wake();
    loop_.wake();
    loop_.step();
    loop_.step();
    EXPECT_EQ(fireTimes, (std::vector<int64_t>{0, 8333, 24999, 40999, 49332, 65998}));
    timer->invalidate();
}

// The system clock: another thread wakes the loop again and again while it waits; the loop's
// timers still run on its own thread, and never more often than every half refresh.
TEST(CCRunLoopWakeTest, WakesFromAnotherThreadNeverRunRefreshesBackToBack)
{
    CCRunLoop loop;
    std::thread::id firedOn;
    auto timer = CCDisplayTimer::create([&] { firedOn = std::this_thread::get_id(); });
    timer->addToRunLoop(&loop);
    loop.step();
    std::atomic<bool> stop{false};
    std::thread waker([&] {
        while (!stop) {
            loop.wake();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // A quarter of a second holds 15 refreshes; woken at every one, about twice as many. Without
    // the half-refresh floor a wake every millisecond would run some 250: the bound leaves room
    // for a busy machine's late ticks, which keep the schedule and may come closer together.
    const int64_t start = CCClock::shared()->now().totalMicroseconds();
    int steps = 0;
    while (CCClock::shared()->now().totalMicroseconds() - start < 250000) {
        loop.step();
        ++steps;
    }
    stop = true;
    waker.join();
    EXPECT_EQ(firedOn, std::this_thread::get_id());
    EXPECT_LE(steps, 2 * 15 + 10);
    timer->invalidate();
}

TEST(CCRunLoopSharedTest, SharedLoopIsOneObject)
{
    EXPECT_NE(CCRunLoop::sharedRunLoop(), nullptr);
    EXPECT_EQ(CCRunLoop::sharedRunLoop(), CCRunLoop::sharedRunLoop());
}

}  // namespace
