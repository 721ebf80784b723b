/*
 * Checks that a relative scale multiplies the node's scale at the start and that its reverse
 * undoes this.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCScaleByTest = ActionTest;

TEST_F(CCScaleByTest, MultipliesTheScaleAndTheReverseDividesItBack)
{
    node->setScale(1.5f);
    CCScaleBy* scale = CCScaleBy::create(1, 2);
    // The end is 1.5 times 2, which is 3, so halfway lies at 2.25.
    drive(scale, node, {0.5f});
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.25f);
    scale->update(1);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);

    CCFiniteTimeAction* back = scale->reverse();
    ASSERT_NE(dynamic_cast<CCScaleBy*>(back), nullptr);
    drive(back, node, {1});
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);

    // The copy is a scale by, not a scale to the factors.
    CCObject* copied = CCScaleBy::create(1, 2, 3)->copy();
    copied->autorelease();
    auto* copy = dynamic_cast<CCScaleBy*>(copied);
    ASSERT_NE(copy, nullptr);
    // From 1.5 the factors give 3 and 4.5; scaling to them would give 2 and 3.
    drive(copy, node, {1});
    EXPECT_FLOAT_EQ(node->getScaleX(), 3);
    EXPECT_FLOAT_EQ(node->getScaleY(), 4.5f);
}

}  // namespace
