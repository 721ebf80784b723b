/*
 * Checks relative jumps: parabolic hops added on top of a straight displacement, alone and
 * together with another move.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCJumpByTest = ActionTest;

// A hop adds 4 h f (1 - f), where f is the fraction of that hop. At t = 0.125 with two hops f is
// 0.25, so the height is 4 * 10 * 0.25 * 0.75 = 7.5 over a path height of 2.5.
TEST_F(CCJumpByTest, HopsInArcsAboveTheStraightPath)
{
    struct Point
    {
        float t, x, y;
    };
    // Two hops of height 10 along (100, 20) from (0, 0): the straight path is y = x / 5.
    const Point path[] = {
        {0, 0, 0},      {0.125f, 12.5f, 2.5f + 7.5f}, {0.25f, 25, 5 + 10},
        {0.5f, 50, 10}, {0.75f, 75, 15 + 10},         {1, 100, 20},
    };
    CCJumpBy* jump = CCJumpBy::create(2, CCPoint(100, 20), 10, 2);
    jump->startWithTarget(node);
    for (const Point& p : path) {
        SCOPED_TRACE(p.t);
        jump->update(p.t);
        expectPoint(node->getPosition(), p.x, p.y);
    }
}

TEST_F(CCJumpByTest, KeepsOtherMovesAndReversesBack)
{
    node->setPosition(CCPoint(10, 10));
    node->runAction(CCJumpBy::create(1, CCPoint(20, 0), 5, 1));
    node->runAction(CCMoveBy::create(1, CCPoint(0, 100)));
    frame(0);
    frame(0.5f);
    // From (10, 10), half the jump adds (10, 0) and its peak of 5, and half the move adds 50.
    expectPoint(node->getPosition(), 20, 65);
    frame(0.5f);
    expectPoint(node->getPosition(), 30, 110);

    CCJumpBy* jump = CCJumpBy::create(1, CCPoint(20, 0), 5, 1);
    drive(jump, node, {1});
    drive(jump->reverse(), node, {0.5f});
    // The reverse starts at (50, 110) and goes back 10, but still hops upwards by 5.
    expectPoint(node->getPosition(), 40, 115);
    auto* copy = static_cast<CCJumpBy*>(jump->copy());
    copy->autorelease();
    drive(copy, node, {0.5f});
    expectPoint(node->getPosition(), 50, 120);
}

}  // namespace
