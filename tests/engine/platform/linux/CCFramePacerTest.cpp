#include <gtest/gtest.h>

#include "platform/linux/CCClock.h"
#include "platform/linux/CCFramePacer.h"

namespace {

constexpr int64_t kStart = 1000 * 1000000LL;

int64_t elapsed(CCManualClock& clock)
{
    return clock.now().totalMicroseconds() - kStart;
}

TEST(CCFramePacerTest, TicksLandOnExactSixtiethsOfASecond)
{
    CCManualClock clock(CCClockTime::fromMicroseconds(kStart));
    CCFramePacer pacer(&clock);
    pacer.waitForNextTick(false);  // the first tick starts the schedule
    EXPECT_EQ(elapsed(clock), 0);
    pacer.waitForNextTick(false);
    EXPECT_EQ(elapsed(clock), 16666);
    pacer.waitForNextTick(false);
    EXPECT_EQ(elapsed(clock), 33333);
    for (int i = 3; i <= 60; ++i) pacer.waitForNextTick(false);
    EXPECT_EQ(elapsed(clock), 1000000);  // no drift from rounding
    EXPECT_EQ(pacer.getTickCount(), 61);
}

TEST(CCFramePacerTest, WorkDuringATickShortensTheWait)
{
    CCManualClock clock(CCClockTime::fromMicroseconds(kStart));
    CCFramePacer pacer(&clock);
    pacer.waitForNextTick(false);
    clock.advance(10000);  // drawing took 10 ms
    pacer.waitForNextTick(false);
    EXPECT_EQ(elapsed(clock), 16666);
    clock.advance(20000);  // a slow frame, late by less than a tick: the schedule holds
    pacer.waitForNextTick(false);
    EXPECT_EQ(elapsed(clock), 36666);
    pacer.waitForNextTick(false);
    EXPECT_EQ(elapsed(clock), 50000);
}

TEST(CCFramePacerTest, FallingFarBehindOrAClockSetBackRestartsTheSchedule)
{
    CCManualClock clock(CCClockTime::fromMicroseconds(kStart));
    CCFramePacer pacer(&clock);
    pacer.waitForNextTick(false);

    clock.advance(1000000);  // a one-second stall: no burst of catch-up ticks
    pacer.waitForNextTick(false);
    EXPECT_EQ(elapsed(clock), 1000000);
    pacer.waitForNextTick(false);
    EXPECT_EQ(elapsed(clock), 1016666);

    clock.set(CCClockTime::fromMicroseconds(kStart - 3600 * 1000000LL));  // an hour back
    pacer.waitForNextTick(false);
    EXPECT_EQ(elapsed(clock), -3600 * 1000000LL);
    pacer.waitForNextTick(false);
    EXPECT_EQ(elapsed(clock), -3600 * 1000000LL + 16666);
}

TEST(CCFramePacerTest, VsyncReplacesTheSleepOnlyWhenThePresentWaited)
{
    struct Case
    {
        bool vsync;
        bool presented;
        int64_t busy;      // time spent in the tick, presenting included
        int64_t expected;  // clock after the wait
    };
    const Case cases[] = {
        {true, true, 16000, 16000},   // the present waited for the refresh
        {true, true, 2000, 16666},    // it came back at once: no real vsync here
        {true, false, 2000, 16666},   // nothing presented (animation stopped)
        {false, true, 16000, 16666},  // no vsync: always the timer
    };
    for (const Case& c : cases) {
        CCManualClock clock(CCClockTime::fromMicroseconds(kStart));
        CCFramePacer pacer(&clock);
        pacer.setVsync(c.vsync);
        pacer.waitForNextTick(false);
        clock.advance(c.busy);
        pacer.waitForNextTick(c.presented);
        EXPECT_EQ(elapsed(clock), c.expected) << c.vsync << c.presented << " " << c.busy;
    }
}

TEST(CCFramePacerTest, UsesTheSharedClockWhenGivenNone)
{
    CCManualClock clock(CCClockTime::fromMicroseconds(kStart));
    CCClock::setShared(&clock);
    CCFramePacer pacer;
    pacer.waitForNextTick(false);
    pacer.waitForNextTick(false);
    CCClock::setShared(nullptr);
    EXPECT_EQ(elapsed(clock), 16666);

    pacer.reset();
    CCClock::setShared(&clock);
    pacer.waitForNextTick(false);  // a new schedule starts at once
    CCClock::setShared(nullptr);
    EXPECT_EQ(elapsed(clock), 16666);
}

}  // namespace
