/*
 * Covers the wrapper that plays an action backwards by handing it one minus the time. Starts and
 * stops are passed on unchanged, so only the updates in the trace run in reverse.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCReverseTimeTest = ActionTest;

TEST_F(CCReverseTimeTest, PlaysTheActionBackwardsAndPassesStartAndStopOn)
{
    CCReverseTime* reversed = CCReverseTime::create(TraceAction::create(2, "a", &trace));
    EXPECT_FLOAT_EQ(reversed->getDuration(), 2);
    // The times 0, 0.25 and 1 reach the inner action as 1, 0.75 and 0.
    drive(reversed, node, {0, 0.25f, 1});
    reversed->stop();
    EXPECT_EQ(trace, (Trace{"a.start", "a.update 1", "a.update 0.75", "a.update 0", "a.stop"}));
    EXPECT_EQ(reversed->getTarget(), nullptr);
}

// A reversed sequence runs time backwards through its parts.
TEST_F(CCReverseTimeTest, ReversedSequenceLeavesTheSecondPartBeforeResumingTheFirst)
{
    CCReverseTime* reversed = CCReverseTime::create(CCSequence::createWithTwoActions(
        TraceAction::create(1, "a", &trace), TraceAction::create(1, "b", &trace)));
    // The first update puts the sequence at its end, which runs all of a and b. The second puts it
    // at 0.25, halfway through a's share.
    drive(reversed, node, {0, 0.75f});
    EXPECT_EQ(trace, (Trace{"a.start", "a.update 1", "a.stop", "b.start", "b.update 1", "b.update 0",
                            "b.stop", "a.start", "a.update 0.5"}));
}

TEST_F(CCReverseTimeTest, ReverseAndCopyHoldCopiesOfTheAction)
{
    CCReverseTime* reversed = CCReverseTime::create(TraceAction::create(2, "a", &trace));
    reversed->setTag(3);

    // Reversing twice gives the plain action again: its name has no "~" added.
    auto* forwards = dynamic_cast<TraceAction*>(reversed->reverse());
    ASSERT_NE(forwards, nullptr);
    EXPECT_EQ(forwards->name(), "a");
    EXPECT_FLOAT_EQ(forwards->getDuration(), 2);

    auto* copy = static_cast<CCReverseTime*>(reversed->copy());
    copy->autorelease();
    EXPECT_EQ(copy->getTag(), 3);
    drive(copy, node, {0.5f});
    EXPECT_EQ(trace, (Trace{"a.start", "a.update 0.5"}));
}

}  // namespace
