/*
 * Checks that a relative rotation adds its angles to those the node has at the start, on each axis
 * separately.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCRotateByTest = ActionTest;

TEST_F(CCRotateByTest, TurnsEachAxisByItsAngleFromWhereItStarts)
{
    node->setRotationX(10);
    node->setRotationY(20);
    CCRotateBy* rotate = CCRotateBy::create(1, 30, 60);
    // Half of 30 added to 10 gives 25, and half of 60 added to 20 gives 50.
    drive(rotate, node, {0.5f});
    EXPECT_FLOAT_EQ(node->getRotationX(), 25);
    EXPECT_FLOAT_EQ(node->getRotationY(), 50);
    rotate->update(1);
    EXPECT_FLOAT_EQ(node->getRotationX(), 40);
    EXPECT_FLOAT_EQ(node->getRotationY(), 80);

    // The reverse turns back; one angle serves both axes.
    drive(rotate->reverse(), node, {1});
    EXPECT_FLOAT_EQ(node->getRotationX(), 10);
    EXPECT_FLOAT_EQ(node->getRotationY(), 20);
    // The angle is not reduced to a single turn: 10 plus 400 stays 410.
    drive(CCRotateBy::create(1, 400), node, {1});
    EXPECT_FLOAT_EQ(node->getRotationX(), 410);
    EXPECT_FLOAT_EQ(node->getRotationY(), 420);
}

TEST_F(CCRotateByTest, CopyTurnsByTheSameAngles)
{
    CCRotateBy* rotate = CCRotateBy::create(3, 90, -90);
    auto* copy = static_cast<CCRotateBy*>(rotate->copy());
    copy->autorelease();
    EXPECT_FLOAT_EQ(copy->getDuration(), 3);
    // Opposite signs show that the copy keeps both angles apart.
    drive(copy, node, {1});
    EXPECT_FLOAT_EQ(node->getRotationX(), 90);
    EXPECT_FLOAT_EQ(node->getRotationY(), -90);
}

}  // namespace
