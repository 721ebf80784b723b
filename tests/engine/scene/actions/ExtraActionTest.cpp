/*
 * Checks that ExtraAction is a zero-length action that counts as finished without being started,
 * and that reversing or copying it gives a separate ExtraAction.
 */
#include <gtest/gtest.h>

#include "engine.h"

namespace {

class ExtraActionTest : public testing::Test
{
protected:
    ~ExtraActionTest() override { CCPoolManager::purgePoolManager(); }
};

TEST_F(ExtraActionTest, IsAnEmptyFinishedAction)
{
    ExtraAction* action = ExtraAction::create();
    EXPECT_EQ(action->getDuration(), 0);
    EXPECT_TRUE(action->isDone());

    CCFiniteTimeAction* reversed = action->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_NE(reversed, action);
    EXPECT_NE(dynamic_cast<ExtraAction*>(reversed), nullptr);
}

TEST_F(ExtraActionTest, CopyDropsTheTag)
{
    ExtraAction* action = ExtraAction::create();
    action->setTag(5);
    CCObject* copy = action->copy();
    ASSERT_NE(dynamic_cast<ExtraAction*>(copy), nullptr);
    EXPECT_EQ(static_cast<ExtraAction*>(copy)->getTag(), -1);
    // The copy's single reference belongs to the caller, so the test releases it itself.
    EXPECT_EQ(copy->retainCount(), 1u);
    copy->release();
}

}  // namespace
