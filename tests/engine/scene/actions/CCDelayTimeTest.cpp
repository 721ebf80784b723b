/*
 * Checks that a delay inside a sequence holds back the next move, and that its reverse lasts as
 * long.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCDelayTimeTest = ActionTest;

TEST_F(CCDelayTimeTest, HoldsASequenceUpForItsDuration)
{
    CCSequence* sequence = CCSequence::create(CCMoveBy::create(1, CCPoint(10, 0)), CCDelayTime::create(2),
                                              CCMoveBy::create(1, CCPoint(0, 10)), nullptr);
    // The sequence lasts 4 s and the delay covers 0.25 to 0.75 of it, so at 0.74 the second move
    // has not begun.
    drive(sequence, node, {0, 0.25f, 0.5f, 0.74f});
    expectPoint(node->getPosition(), 10, 0);
    sequence->update(1);
    expectPoint(node->getPosition(), 10, 10);

    auto* reversed = static_cast<CCDelayTime*>(CCDelayTime::create(2)->reverse());
    EXPECT_FLOAT_EQ(reversed->getDuration(), 2);
}

}  // namespace
