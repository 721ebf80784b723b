/*
 * Checks an easing wrapper that reshapes normalised time before passing it to the action inside. A
 * tracing action logs the times it receives, and a real move shows the same curve on a node. Copy
 * and reverse have to deal with the inner action as well as the wrapper.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCEaseSineInOutTest = ActionTest;

TEST_F(CCEaseSineInOutTest, BendsTheTimeHandedToTheInnerAction)
{
    CCEaseSineInOut* ease = CCEaseSineInOut::create(TraceAction::create(1, "a", &trace));
    EXPECT_FLOAT_EQ(ease->getDuration(), 1);
    // The curve is (1 - cos(pi t)) / 2: t = 0.25 gives (1 - 0.7071) / 2 = 0.1464, and the ends and
    // the middle stay put.
    drive(ease, node, {0, 0.25f, 0.5f, 0.75f, 1});
    EXPECT_EQ(trace, (Trace{"a.start", "a.update 0", "a.update 0.1464", "a.update 0.5", "a.update 0.8536",
                            "a.update 1"}));

    // The same curve moves a node.
    node->setPosition(CCPoint(0, 0));
    drive(CCEaseSineInOut::create(CCMoveBy::create(1, CCPoint(100, 0))), node, {0.25f});
    EXPECT_NEAR(node->getPositionX(), 14.64466f, 1e-4f);
}

TEST_F(CCEaseSineInOutTest, CopyDropsTheTagAndReverseEasesTheInnerReverse)
{
    CCEaseSineInOut* ease = CCEaseSineInOut::create(TraceAction::create(2, "a", &trace));
    ease->setTag(5);
    auto* copy = static_cast<CCEaseSineInOut*>(ease->copy());
    copy->autorelease();
    EXPECT_EQ(copy->getTag(), -1);
    EXPECT_FLOAT_EQ(copy->getDuration(), 2);
    EXPECT_NE(copy->getInnerAction(), ease->getInnerAction());

    auto* reversed = dynamic_cast<CCEaseSineInOut*>(ease->reverse());
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(static_cast<TraceAction*>(reversed->getInnerAction())->name(), "a~");
    // An inner action without a reverse makes the whole ease irreversible, so callers must expect
    // null.
    EXPECT_EQ(CCEaseSineInOut::create(CCRotateTo::create(1, 0))->reverse(), nullptr);
}

}  // namespace
