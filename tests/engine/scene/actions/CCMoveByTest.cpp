/*
 * Checks relative moves, which add their progress to the node's current position, so that they
 * combine with other moves and with positions set from outside.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCMoveByTest = ActionTest;

TEST_F(CCMoveByTest, MovesAddUpWithOtherMovesAndDirectChanges)
{
    node->setPosition(CCPoint(5, 5));
    node->runAction(CCMoveBy::create(1, CCPoint(10, 0)));
    node->runAction(CCMoveBy::create(2, CCPoint(0, 20)));
    frame(0);
    // Half of the first move gives 5 in x, and a quarter of the second, which lasts twice as long,
    // gives 5 in y.
    frame(0.5f);
    expectPoint(node->getPosition(), 10, 10);
    // A change made between frames is kept by both moves.
    node->setPosition(CCPoint(110, 10));
    frame(0.5f);
    expectPoint(node->getPosition(), 115, 15);
    // The first move has already ended; the second covers its remaining half, 10 in y.
    frame(1);
    expectPoint(node->getPosition(), 115, 25);
}

TEST_F(CCMoveByTest, ReverseAndCopy)
{
    CCMoveBy* move = CCMoveBy::create(2, CCPoint(10, -4));
    move->setTag(8);
    node->setPosition(CCPoint(1, 1));
    drive(move, node, {1});
    expectPoint(node->getPosition(), 11, -3);

    CCFiniteTimeAction* back = move->reverse();
    EXPECT_FLOAT_EQ(back->getDuration(), 2);
    drive(back, node, {0.5f, 1});
    expectPoint(node->getPosition(), 1, 1);

    auto* copy = static_cast<CCMoveBy*>(move->copy());
    copy->autorelease();
    EXPECT_EQ(copy->getTag(), 8);
    // Half of (10, -4) from (1, 1), which shows that the copy took the original's displacement and
    // not that of the reverse.
    drive(copy, node, {0.5f});
    expectPoint(node->getPosition(), 6, -1);

    // Without a target an update changes nothing.
    CCMoveBy::create(1, CCPoint(1, 1))->update(0.5f);
}

}  // namespace
