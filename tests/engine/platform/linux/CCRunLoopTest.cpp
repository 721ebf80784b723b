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

TEST_F(CCRunLoopTest, AWakeIsHandledWithinTheWaitAndTheRefreshKeepsItsTime)
{
    std::vector<int64_t> handled;
    int fires = 0;
    auto timer = CCDisplayTimer::create([&] { ++fires; });
    timer->addToRunLoop(&loop_);
    loop_.setWakeHandler([&] { handled.push_back(elapsed()); });
    loop_.step();
    // A wake while no wait is under way: the next wait handles it first, then waits on.
    loop_.wake();
    loop_.step();
    EXPECT_EQ(handled, (std::vector<int64_t>{0}));
    EXPECT_EQ(elapsed(), 16666);
    EXPECT_EQ(fires, 2);
    // Two wakes before a wait are one; no wake, no call.
    loop_.wake();
    loop_.wake();
    loop_.step();
    loop_.step();
    EXPECT_EQ(handled, (std::vector<int64_t>{0, 16666}));
    EXPECT_EQ(elapsed(), 50000);
    timer->invalidate();
    loop_.setWakeHandler(nullptr);
}

// The system clock: another thread wakes the loop while it waits for a refresh.
TEST(CCRunLoopWakeTest, AWakeFromAnotherThreadRunsTheHandlerOnTheLoopsThreadAndTheStepsKeepTheirPace)
{
    CCRunLoop loop;
    std::atomic<bool> handled{false};
    std::thread::id handlerThread;
    loop.setWakeHandler([&] {
        handlerThread = std::this_thread::get_id();
        handled = true;
    });
    loop.step();
    const int64_t start = CCClock::shared()->now().totalMicroseconds();
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        loop.wake();
    });
    int steps = 0;
    while (!handled && steps < 600) {
        loop.step();
        ++steps;
    }
    waker.join();
    ASSERT_TRUE(handled.load());
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
    // The handler never cut a wait short: the steps after the first took their refreshes.
    EXPECT_GE(CCClock::shared()->now().totalMicroseconds() - start, int64_t{steps - 1} * 1000000 / 60);
}

TEST(CCRunLoopSharedTest, SharedLoopIsOneObject)
{
    EXPECT_NE(CCRunLoop::sharedRunLoop(), nullptr);
    EXPECT_EQ(CCRunLoop::sharedRunLoop(), CCRunLoop::sharedRunLoop());
}

}  // namespace
