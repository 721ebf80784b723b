/*
 * Exercises a counted repeat, whose normalised time is split evenly among its repetitions. Most
 * cases drive it with fractions of the total duration and compare the inner action's log; others
 * run it through the manager to see it finish and leave the node. Together they fix what happens
 * at the borders between repetitions, where the inner action must be completed and stopped before
 * it is started again. Instant inner actions are counted differently from timed ones.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCRepeatTest = ActionTest;

TEST_F(CCRepeatTest, EachRepetitionEndsWithUpdateOneAndStopAndTheNextStartsAfresh)
{
    CCRepeat* repeat = CCRepeat::create(TraceAction::create(0.5f, "a", &trace), 3);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1.5f);

    // Each repetition takes a third of the time: 1/6 is halfway through the first, 0.5 times 3 is
    // 1.5 and so halfway through the second, and 5/6 is halfway through the third.
    drive(repeat, node, {0, 1.0f / 6, 0.5f, 5.0f / 6});
    EXPECT_FALSE(repeat->isDone());
    // The final update completes the third repetition without starting a fourth.
    repeat->update(1);
    EXPECT_TRUE(repeat->isDone());
    // Updates inside a repetition are normalised to the inner action's own time, also on the frame
    // that crosses into a new repetition.
    EXPECT_EQ(trace, (Trace{"a.start", "a.update 0", "a.update 0.5",            //
                            "a.update 1", "a.stop", "a.start", "a.update 0.5",  //
                            "a.update 1", "a.stop", "a.start", "a.update 0.5",  //
                            "a.update 1", "a.stop"}));
}

TEST_F(CCRepeatTest, OneFrameCanFinishSeveralRepetitions)
{
    CCRepeat* repeat = CCRepeat::create(TraceAction::create(1, "a", &trace), 4);
    // 0.6 of four repetitions is 2.4, so two are completed in this one update and the third stands
    // at 0.4.
    drive(repeat, node, {0.6f});
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.stop"), 2);
    EXPECT_EQ(trace.back(), "a.update 0.4");
    repeat->update(1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.stop"), 4);
    EXPECT_TRUE(repeat->isDone());
}

// Ten slices of a tenth add up to slightly more than 1 in float arithmetic.
TEST_F(CCRepeatTest, FinishesWhenTheSummedSlicesOvershootOne)
{
    node->runAction(CCRepeat::create(CCMoveBy::create(0.1f, CCPoint(1, 0)), 10));
    frame(0);
    // Ten of these frames cover the full second; the extra ones must not move the node beyond 10.
    for (int i = 0; i < 12; ++i) frame(0.1f);
    EXPECT_EQ(node->getActionByTag(-1), nullptr);
    expectPoint(node->getPosition(), 10, 0);
}

TEST_F(CCRepeatTest, MovesAddUpAcrossRepetitions)
{
    node->runAction(CCRepeat::create(CCMoveBy::create(1, CCPoint(10, 0)), 3));
    frame(0);
    // The first repetition adds 10 and half of the second adds 5.
    frame(1.5f);
    expectPoint(node->getPosition(), 15, 0);
    frame(1.5f);
    expectPoint(node->getPosition(), 30, 0);
    EXPECT_EQ(node->getActionByTag(-1), nullptr);
}

TEST_F(CCRepeatTest, InstantActionRunsOneTimeFewerThanAsked)
{
    struct Case
    {
        unsigned int times;
        // One less than the times asked for, but not below 0: 3 gives 2 and 1 gives 0.
        int calls;
    };
    // Asking for no repetition of an instant action neither wraps round nor calls it.
    for (const Case& c : {Case{3, 2}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.times);
        auto* recorder = new CallRecorder();
        CCRepeat* repeat =
            CCRepeat::create(CCCallFunc::create(recorder, callfunc_selector(CallRecorder::call)), c.times);
        node->runAction(repeat);
        frame(0);
        frame(0.1f);
        EXPECT_EQ(recorder->calls, c.calls);
        EXPECT_EQ(node->getActionByTag(-1), nullptr);
        recorder->release();
    }
}

TEST_F(CCRepeatTest, CopyAndReverseRepeatAsOftenAsTheOriginal)
{
    auto* recorder = new CallRecorder();
    CCRepeat* repeat =
        CCRepeat::create(CCCallFunc::create(recorder, callfunc_selector(CallRecorder::call)), 3);
    repeat->setTag(2);
    auto* copy = static_cast<CCRepeat*>(repeat->copy());
    copy->autorelease();
    EXPECT_EQ(copy->getTag(), 2);
    drive(copy, node, {0, 1});
    EXPECT_EQ(recorder->calls, 2);

    auto* reversed = static_cast<CCRepeat*>(repeat->reverse());
    ASSERT_NE(reversed, nullptr);
    drive(reversed, node, {0, 1});
    // The recorder is shared, so the reversed repeat's two calls add to the two of the copy.
    EXPECT_EQ(recorder->calls, 4);
    recorder->release();

    CCRepeat* moves = CCRepeat::create(CCMoveBy::create(1, CCPoint(0, 5)), 2);
    node->setPosition(CCPoint(0, 10));
    auto* back = static_cast<CCRepeat*>(moves->reverse());
    EXPECT_FLOAT_EQ(back->getDuration(), 2);
    // Two reversed moves of -5 bring the node from 10 back to 0.
    drive(back, node, {0, 0.75f, 1});
    expectPoint(node->getPosition(), 0, 0);

    EXPECT_EQ(CCRepeat::create(CCScaleTo::create(1, 2), 2)->reverse(), nullptr);
}

TEST_F(CCRepeatTest, StopStopsTheInnerActionAndAStartResetsTheCount)
{
    CCRepeat* repeat = CCRepeat::create(TraceAction::create(1, "a", &trace), 2);
    // 0.75 of two repetitions is 1.5, which leaves the second one running for the stop to reach.
    drive(repeat, node, {0.75f});
    repeat->stop();
    EXPECT_EQ(trace.back(), "a.stop");
    EXPECT_EQ(repeat->getTarget(), nullptr);

    trace.clear();
    drive(repeat, node, {0.25f});
    EXPECT_EQ(trace, (Trace{"a.start", "a.update 0.5"}));
    EXPECT_FALSE(repeat->isDone());
}

}  // namespace
