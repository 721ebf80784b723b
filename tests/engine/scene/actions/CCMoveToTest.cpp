/*
 * Checks moves to a fixed position, whose distance is measured from the node at the start of a run
 * and so differs between runs of the same action.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCMoveToTest = ActionTest;

TEST_F(CCMoveToTest, MovesFromWhereTheNodeIsAtEachStart)
{
    CCMoveTo* move = CCMoveTo::create(2, CCPoint(30, 50));
    node->setPosition(CCPoint(10, 10));
    drive(move, node, {0.5f});
    expectPoint(node->getPosition(), 20, 30);
    move->update(1);
    expectPoint(node->getPosition(), 30, 50);

    node->setPosition(CCPoint(-10, 0));
    drive(move, node, {0.5f, 1});
    expectPoint(node->getPosition(), 30, 50);
}

TEST_F(CCMoveToTest, ReverseMovesBackByTheDistanceOfTheLastStart)
{
    CCMoveTo* move = CCMoveTo::create(1, CCPoint(30, 50));
    // Made before any start, this reverse has no distance yet and leaves the node where it is.
    auto* before = static_cast<CCMoveBy*>(move->reverse());
    node->setPosition(CCPoint(10, 10));
    drive(before, node, {1});
    expectPoint(node->getPosition(), 10, 10);

    drive(move, node, {1});
    // The run went from (10, 10) by (20, 40), and the reverse made now undoes exactly that.
    drive(move->reverse(), node, {1});
    expectPoint(node->getPosition(), 10, 10);
}

TEST_F(CCMoveToTest, CopyAimsAtTheSamePosition)
{
    CCMoveTo* move = CCMoveTo::create(1, CCPoint(30, 50));
    drive(move, node, {0.5f});
    auto* copy = static_cast<CCMoveTo*>(move->copy());
    copy->autorelease();
    node->setPosition(CCPoint(100, 100));
    drive(copy, node, {0.5f});
    // Halfway between (100, 100) and (30, 50), so the copy measures from its own start and not
    // from the original's unfinished run.
    expectPoint(node->getPosition(), 65, 75);
    copy->update(1);
    expectPoint(node->getPosition(), 30, 50);
}

}  // namespace
