/*
 * Checks jumps to a fixed point: the distance is worked out anew at the start of a run, while the
 * landing point stays the same.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCJumpToTest = ActionTest;

TEST_F(CCJumpToTest, LandsOnTheTargetFromWhereverEachStartFindsTheNode)
{
    CCJumpTo* jump = CCJumpTo::create(1, CCPoint(50, 0), 5, 1);
    node->setPosition(CCPoint(10, 0));
    drive(jump, node, {0.5f});
    expectPoint(node->getPosition(), 30, 5);
    jump->update(1);
    expectPoint(node->getPosition(), 50, 0);

    // A second run, and a copy made after a run, aim at the same point.
    node->setPosition(CCPoint(0, 20));
    drive(jump, node, {1});
    expectPoint(node->getPosition(), 50, 0);
    auto* copy = static_cast<CCJumpTo*>(jump->copy());
    copy->autorelease();
    node->setPosition(CCPoint(-30, -30));
    // The last run covered (50, -20); a copy that reused that distance would land at (20, -50).
    drive(copy, node, {1});
    expectPoint(node->getPosition(), 50, 0);
}

TEST_F(CCJumpToTest, ReverseJumpsBackByTheDistanceOfTheLastStart)
{
    CCJumpTo* jump = CCJumpTo::create(1, CCPoint(50, 0), 5, 1);
    node->setPosition(CCPoint(10, 10));
    drive(jump, node, {1});
    // The run went by (40, -10), so the reverse is a relative jump by (-40, 10). It has to be made
    // after the start that sets this distance.
    CCFiniteTimeAction* back = jump->reverse();
    EXPECT_NE(dynamic_cast<CCJumpBy*>(back), nullptr);
    drive(back, node, {0.5f, 1});
    expectPoint(node->getPosition(), 10, 10);
}

}  // namespace
