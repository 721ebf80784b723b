/*
 * Pins down how an interval action turns raw frame deltas into the normalised time passed to
 * update. A recording action is started on a node and stepped by hand, and the values it received
 * are compared with a table. The remaining tests cover what a restart resets, what a copy carries
 * over and the null result of reverse. The actions here are owned by the test and released at its
 * end.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "engine.h"
#include "support/RecordingAction.h"

namespace {

struct StepCase
{
    const char* name;
    float duration;
    std::vector<float> deltas;
    std::vector<float> expectedUpdates;
    // Number of steps after which isDone first answers true; 0 = never within the deltas.
    size_t doneAfter;
};

// The first step after a start sets elapsed to 0 whatever its delta is; later steps add theirs and
// divide by the duration. In the first case, with duration 2, the deltas 0.5, 0.5, 0.5, 1 give
// elapsed 0, 0.5, 1, 2 and so the times 0, 0.25, 0.5, 1. The result is kept within 0 to 1, so a
// negative elapsed gives 0.
TEST(CCActionIntervalTest, StepTurnsDeltasIntoNormalisedTime)
{
    const StepCase cases[] = {
        {"first delta discarded", 2.0f, {0.5f, 0.5f, 0.5f, 1.0f, 1.0f}, {0, 0.25f, 0.5f, 1.0f, 1.0f}, 4},
        {"zero duration finishes on the second step", 0, {0.5f, 0.016f}, {0, 1.0f}, 2},
        {"negative elapsed gives 0", 1.0f, {0.3f, -0.5f, 2.0f}, {0, 0, 1.0f}, 3},
        {"overshoot is clamped to 1", 1.0f, {0, 5.0f}, {0, 1.0f}, 2},
        {"not done before the end", 1.0f, {0.1f, 0.5f}, {0, 0.5f}, 0},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCNode target;
        RecordingAction* action = RecordingAction::make(c.duration);
        action->startWithTarget(&target);
        size_t doneAfter = 0;
        for (size_t i = 0; i < c.deltas.size(); ++i) {
            action->step(c.deltas[i]);
            // Keeps the first step that answered true, counted from 1, so that 0 can stand for not
            // done.
            if (!doneAfter && action->isDone()) doneAfter = i + 1;
        }
        ASSERT_EQ(action->updates.size(), c.expectedUpdates.size());
        for (size_t i = 0; i < c.expectedUpdates.size(); ++i)
            EXPECT_FLOAT_EQ(action->updates[i], c.expectedUpdates[i]);
        EXPECT_EQ(doneAfter, c.doneAfter);
        action->release();
    }
}

// The smallest step above 1.0f replaces zero, which keeps the division by the duration finite.
TEST(CCActionIntervalTest, ZeroDurationIsStoredAsEpsilon)
{
    RecordingAction* action = RecordingAction::make(0);
    EXPECT_EQ(action->getDuration(), FLT_EPSILON);
    EXPECT_EQ(action->getDuration(), 1.1920929e-7f);
    action->release();
}

TEST(CCActionIntervalTest, StartingAgainRestartsFromZero)
{
    CCNode first;
    CCNode second;
    RecordingAction* action = RecordingAction::make(1.0f);
    action->startWithTarget(&first);
    action->step(0.1f);
    action->step(0.6f);
    // The 0.1 went into the discarded first step, so 0.6 is all that counts.
    ASSERT_FLOAT_EQ(action->getElapsed(), 0.6f);

    action->startWithTarget(&second);
    EXPECT_EQ(action->getElapsed(), 0);
    EXPECT_EQ(action->getTarget(), &second);
    EXPECT_EQ(action->getOriginalTarget(), &second);
    // Starting again also re-arms the discarding of the first delta, so this 0.6 yields 0 instead
    // of 0.6.
    action->step(0.6f);
    EXPECT_EQ(action->updates.back(), 0);
    action->release();
}

TEST(CCActionIntervalTest, CopyTakesTagAndDurationButNotTheRunningState)
{
    CCNode target;
    RecordingAction* action = RecordingAction::make(2.0f, "original");
    action->setTag(7);
    action->startWithTarget(&target);
    // Leaves the original in mid-run, with an elapsed time of 1 and a target, so that state
    // leaking into the copy would show.
    action->step(0.1f);
    action->step(1.0f);

    RecordingAction* copy = static_cast<RecordingAction*>(action->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, action);
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getDuration(), 2.0f);
    EXPECT_EQ(copy->getElapsed(), 0);
    EXPECT_TRUE(copy->isFirstTick());
    EXPECT_EQ(copy->getTarget(), nullptr);
    EXPECT_EQ(copy->getOriginalTarget(), nullptr);
    EXPECT_EQ(copy->name, "original");
    copy->release();
    action->release();

    // The base class copies itself as its own class.
    CCActionInterval* plain = new CCActionInterval();
    plain->initWithDuration(0);
    plain->setTag(3);
    CCActionInterval* plainCopy = dynamic_cast<CCActionInterval*>(plain->copy());
    ASSERT_NE(plainCopy, nullptr);
    EXPECT_EQ(plainCopy->getTag(), 3);
    EXPECT_EQ(plainCopy->getDuration(), FLT_EPSILON);
    plainCopy->release();
    plain->release();
}

TEST(CCActionIntervalTest, HasNoReverse)
{
    RecordingAction* action = RecordingAction::make(1.0f);
    EXPECT_EQ(action->reverse(), nullptr);
    action->release();
}

}  // namespace
