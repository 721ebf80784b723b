#include <gtest/gtest.h>

#include <chrono>

#include "framework/PumpWaits.h"

namespace {

using std::chrono::milliseconds;

// A pump of 0.3 s with frames of 1/50 s: a reply waits at most 0.32 s for it.
TEST(PumpWaitsTest, AReplyCountsAtMostAPumpAndAFrameAndOneRunsRepliesCountOnce)
{
    const PumpWaits::TimePoint run{milliseconds(10000)};
    struct Case
    {
        const char* what;
        int postedMsBeforeRun;
        double counted;
    };
    const Case cases[] = {
        {"a short wait counts whole", 120, 0.12},
        {"a wait of a pump and a frame", 320, 0.32},
        {"a longer wait is the main thread's own work", 2000, 0.32},
        {"posted after the run began", -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PumpWaits waits(0.3, 0.02);
        waits.beginRun(run);
        EXPECT_NEAR(waits.reply(run - milliseconds(c.postedMsBeforeRun)), c.counted, 1e-9);
    }

    // Three replies in one run waited side by side: the first, which waited longest, counts.
    PumpWaits waits(0.3, 0.02);
    waits.beginRun(run);
    EXPECT_NEAR(waits.reply(run - milliseconds(250)), 0.25, 1e-9);
    EXPECT_EQ(waits.reply(run - milliseconds(200)), 0);
    EXPECT_EQ(waits.reply(run - milliseconds(10)), 0);
    // The next run counts its own first reply.
    waits.beginRun(run + milliseconds(300));
    EXPECT_NEAR(waits.reply(run + milliseconds(200)), 0.1, 1e-9);
}

}  // namespace
