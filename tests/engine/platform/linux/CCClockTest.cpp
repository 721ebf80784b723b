/*
 * Checks the clock time value and the two kinds of clock behind the shared pointer. Times are
 * compared as whole pairs of seconds and microseconds, so each expectation also checks that the
 * microseconds stay normalised.
 */
#include <gtest/gtest.h>

#include "platform/linux/CCClock.h"

TEST(CCClockTest, MicrosecondsSplitIntoSecondsAndARemainderBelowOneSecond)
{
    struct Case
    {
        int64_t micros;
        CCClockTime expected;
    };
    // Seconds round down, not towards zero, which keeps the remainder from going negative: -1
    // becomes -1 s plus 999999, and -1000000 + 999999 gives -1 again.
    const Case cases[] = {
        {0, {0, 0}}, {1500000, {1, 500000}}, {999999, {0, 999999}}, {-1, {-1, 999999}}, {-1000000, {-1, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCClockTime::fromMicroseconds(c.micros), c.expected) << c.micros;
        EXPECT_EQ(c.expected.totalMicroseconds(), c.micros);
    }
}

TEST(CCClockTest, ManualClockSleepsByMovingForwardOnly)
{
    CCManualClock clock({10, 0});
    clock.sleepUntil({10, 250000});
    EXPECT_EQ(clock.now(), (CCClockTime{10, 250000}));
    clock.sleepUntil({9, 0});
    EXPECT_EQ(clock.now(), (CCClockTime{10, 250000}));
    // 250000 + 800000 = 1050000 passes one second, so the carry gives 11 s and 50000.
    clock.advance(800000);
    EXPECT_EQ(clock.now(), (CCClockTime{11, 50000}));
    clock.set({5, 0});  // set by hand, as a wall clock can be
    EXPECT_EQ(clock.now(), (CCClockTime{5, 0}));
}

TEST(CCClockTest, SharedClockCanBeReplacedAndRestored)
{
    CCClock* system = CCClock::shared();
    const CCClockTime t = system->now();
    EXPECT_GT(t.seconds, 1600000000);  // a real time of day
    EXPECT_GE(t.microseconds, 0);
    EXPECT_LT(t.microseconds, 1000000);

    CCManualClock manual({42, 7});
    CCClock::setShared(&manual);
    EXPECT_EQ(CCClock::shared()->now(), (CCClockTime{42, 7}));
    // Null brings the system clock back, and must come before the local manual clock goes out of
    // scope.
    CCClock::setShared(nullptr);
    EXPECT_EQ(CCClock::shared(), system);
}
