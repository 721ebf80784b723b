/*
 * Checks that a plain action is untagged and done from the start, and that stopping it clears the
 * current target but not the original one.
 */
#include <gtest/gtest.h>

#include "engine.h"

namespace {

TEST(CCActionTest, StopUnbindsTheTargetButKeepsTheOriginal)
{
    CCNode target;
    CCAction* action = new CCAction();
    EXPECT_EQ(action->getTag(), -1);
    EXPECT_TRUE(action->isDone());
    action->startWithTarget(&target);
    EXPECT_EQ(action->getTarget(), &target);
    action->stop();
    EXPECT_EQ(action->getTarget(), nullptr);
    EXPECT_EQ(action->getOriginalTarget(), &target);
    action->release();
}

}  // namespace
