#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCRotateToTest = ActionTest;

struct TurnCase
{
    float from;
    float to;
    // The rotation set by the first update (the start angle after reduction) and by the last.
    float first;
    float last;
};

TEST_F(CCRotateToTest, TurnsTheShorterWayFromTheReducedStartAngle)
{
    const TurnCase cases[] = {
        {350, 10, 350, 370},    // -340 becomes +20
        {-350, 0, -350, -360},  // 350 becomes -10
        {370, 0, 10, 0},        // the start is reduced to 10
        {-370, 0, -10, 0},      // and keeps its sign
        {0, 270, 0, -90},       //
        {0, -200, 0, 160},      //
        {10, 600, 10, 240},     // 590 is reduced by one turn only
        {720, 90, 0, 90},       //
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        node->setRotation(c.from);
        CCRotateTo* rotate = CCRotateTo::create(1, c.to);
        drive(rotate, node, {0});
        EXPECT_FLOAT_EQ(node->getRotationX(), c.first);
        EXPECT_FLOAT_EQ(node->getRotationY(), c.first);
        rotate->update(1);
        EXPECT_FLOAT_EQ(node->getRotationX(), c.last);
        EXPECT_FLOAT_EQ(node->getRotationY(), c.last);
    }
}

TEST_F(CCRotateToTest, PlansEachAxisOnItsOwn)
{
    node->setRotationX(350);
    node->setRotationY(10);
    drive(CCRotateTo::create(2, 0), node, {0.5f});
    EXPECT_FLOAT_EQ(node->getRotationX(), 355);
    EXPECT_FLOAT_EQ(node->getRotationY(), 5);
}

TEST_F(CCRotateToTest, CopyKeepsTheDestinationAndThereIsNoReverse)
{
    CCRotateTo* rotate = CCRotateTo::create(2, 45);
    rotate->setTag(1);
    EXPECT_EQ(rotate->reverse(), nullptr);
    auto* copy = static_cast<CCRotateTo*>(rotate->copy());
    copy->autorelease();
    EXPECT_EQ(copy->getTag(), 1);
    EXPECT_FLOAT_EQ(copy->getDuration(), 2);
    drive(copy, node, {1});
    EXPECT_FLOAT_EQ(node->getRotation(), 45);

    // Without a target an update changes nothing.
    CCRotateTo::create(1, 90)->update(0.5f);
}

}  // namespace
