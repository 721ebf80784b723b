/*
 * Tests the plain easing wrapper through traced inner actions: what it passes on while the manager
 * runs it, and what its copy and reverse contain.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCActionEaseTest = ActionTest;

TEST_F(CCActionEaseTest, StartsStopsAndUpdatesTheInnerActionButNeverStepsIt)
{
    CCActionEase* ease = CCActionEase::create(TraceAction::create(2, "a", &trace));
    EXPECT_FLOAT_EQ(ease->getDuration(), 2);
    // The first step only starts the clock, so its 0.3 is not counted and the time is 0. The next
    // two give 1 / 2 = 0.5 and 2 / 2 = 1, which ends the action.
    node->runAction(ease);
    frame(0.3f);
    frame(1);
    frame(1);
    // The manager stepped the wrapper; the inner action only saw the wrapper's time.
    EXPECT_EQ(trace, (Trace{"a.start", "a.update 0", "a.update 0.5", "a.update 1", "a.stop"}));
    EXPECT_EQ(static_cast<TraceAction*>(ease->getInnerAction())->getElapsed(), 0);
}

TEST_F(CCActionEaseTest, CopyKeepsTheTagAndReverseWrapsTheInnerReverse)
{
    CCActionEase* ease = CCActionEase::create(TraceAction::create(2, "a", &trace));
    ease->setTag(5);
    // copy() hands over a reference, which the autorelease balances.
    auto* copy = static_cast<CCActionEase*>(ease->copy());
    copy->autorelease();
    EXPECT_EQ(copy->getTag(), 5);
    EXPECT_NE(copy->getInnerAction(), ease->getInnerAction());
    EXPECT_EQ(static_cast<TraceAction*>(copy->getInnerAction())->name(), "a");

    CCFiniteTimeAction* reversed = ease->reverse();
    ASSERT_NE(dynamic_cast<CCActionEase*>(reversed), nullptr);
    EXPECT_EQ(dynamic_cast<CCEaseSineInOut*>(reversed), nullptr);
    EXPECT_EQ(static_cast<TraceAction*>(static_cast<CCActionEase*>(reversed)->getInnerAction())->name(),
              "a~");
    // An inner action without a reverse leaves nothing to wrap, so the result is null.
    EXPECT_EQ(CCActionEase::create(TraceAction::create(1, "b", &trace, false))->reverse(), nullptr);
}

}  // namespace
