/*
 * Checks that an absolute scale blends each axis from its current value to its own end value.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCScaleToTest = ActionTest;

TEST_F(CCScaleToTest, ScalesEachAxisFromItsStartToItsEnd)
{
    node->setScaleX(1);
    node->setScaleY(2);
    CCScaleTo* scale = CCScaleTo::create(1, 2, 4);
    // Halfway from 1 to 2 is 1.5, and halfway from 2 to 4 is 3.
    drive(scale, node, {0.5f});
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);
    scale->update(1);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
    EXPECT_FLOAT_EQ(node->getScaleY(), 4);
    EXPECT_EQ(scale->reverse(), nullptr);

    // A single factor serves both axes, also in the copy.
    auto* copy = static_cast<CCScaleTo*>(CCScaleTo::create(1, 0.5f)->copy());
    copy->autorelease();
    drive(copy, node, {1});
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
}

}  // namespace
