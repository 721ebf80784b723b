/*
 * Exercises actions that take no time, first through the node's own frame stepping and then
 * directly with drive. They report being done before they have run, yet their effect waits for the
 * first frame, and that same frame drops them from the node. Reversing and copying are checked by
 * class, tag and ownership.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCActionInstantTest = ActionTest;

TEST_F(CCActionInstantTest, RunsOnTheFirstStepAndIsRemovedInThatStep)
{
    CCHide* hide = CCHide::create();
    EXPECT_EQ(hide->getDuration(), 0);
    EXPECT_TRUE(hide->isDone());
    node->runAction(hide);
    // Queuing the action changes nothing yet; the node is hidden by the frame that follows.
    EXPECT_TRUE(node->isVisible());
    frame(0.016f);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getActionByTag(-1), nullptr);

    node->runAction(CCShow::create());
    // A zero delta is enough, because the effect does not depend on elapsed time.
    frame(0);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(CCActionInstantTest, ShowAndHideReverseIntoEachOther)
{
    CCFiniteTimeAction* hide = CCShow::create()->reverse();
    ASSERT_NE(dynamic_cast<CCHide*>(hide), nullptr);
    drive(hide, node, {0});
    EXPECT_FALSE(node->isVisible());
    CCFiniteTimeAction* show = CCHide::create()->reverse();
    ASSERT_NE(dynamic_cast<CCShow*>(show), nullptr);
    drive(show, node, {0});
    EXPECT_TRUE(node->isVisible());
}

TEST_F(CCActionInstantTest, CopiesKeepTheirClassAndTag)
{
    CCShow* show = CCShow::create();
    show->setTag(4);
    CCObject* copy = show->copy();
    copy->autorelease();
    ASSERT_NE(dynamic_cast<CCShow*>(copy), nullptr);
    EXPECT_EQ(static_cast<CCShow*>(copy)->getTag(), 4);
    EXPECT_EQ(static_cast<CCShow*>(copy)->getDuration(), 0);

    // The base's reverse is an autoreleased copy.
    CCActionInstant* plain = new CCActionInstant();
    plain->setTag(2);
    CCFiniteTimeAction* reversed = plain->reverse();
    EXPECT_NE(reversed, plain);
    EXPECT_EQ(reversed->getTag(), 2);
    // The single reference belongs to the autorelease pool, so the test must not release reversed,
    // while plain came from new and is released by hand.
    EXPECT_EQ(reversed->retainCount(), 1u);
    plain->release();
}

}  // namespace
