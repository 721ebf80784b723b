#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCSequenceTest = ActionTest;

TEST_F(CCSequenceTest, BuildersNestPairsAndPadASingleAction)
{
    EXPECT_EQ(CCSequence::create(nullptr, nullptr), nullptr);

    // (a, b, c) is ((a, b), c): the parts run in order and the durations add up.
    CCSequence* three =
        CCSequence::create(TraceAction::create(1, "a", &trace), TraceAction::create(2, "b", &trace),
                           TraceAction::create(1, "c", &trace), nullptr);
    ASSERT_NE(three, nullptr);
    EXPECT_FLOAT_EQ(three->getDuration(), 4);
    drive(three, node, {0, 0.5f, 1});
    EXPECT_EQ(trace, (Trace{"a.start", "a.update 0", "a.update 1", "a.stop", "b.start", "b.update 0.5",
                            "b.update 1", "b.stop", "c.start", "c.update 1"}));

    // A single action is paired with an empty partner and keeps its duration.
    trace.clear();
    CCSequence* one = CCSequence::create(TraceAction::create(1, "a", &trace), nullptr);
    EXPECT_FLOAT_EQ(one->getDuration(), 1);
    drive(one, node, {0.5f, 1, 1});
    one->stop();
    EXPECT_EQ(trace, (Trace{"a.start", "a.update 0.5", "a.update 1", "a.stop"}));
}

struct UpdateCase
{
    const char* name;
    std::vector<float> times;
    Trace expected;
};

TEST_F(CCSequenceTest, PartsAreStartedWhenTimeEntersThemAndStoppedWhenItLeaves)
{
    const UpdateCase cases[] = {
        {"forwards",
         {0, 0.25f, 0.75f, 1},
         {"a.start", "a.update 0", "a.update 0.5", "a.update 1", "a.stop", "b.start", "b.update 0.5",
          "b.update 1"}},
        // One frame jumped over the whole first part: it still gets its start, end and stop.
        {"first part jumped over", {0.75f}, {"a.start", "a.update 1", "a.stop", "b.start", "b.update 0.5"}},
        // Time running backwards into the first part puts the second back to its start first.
        {"backwards",
         {0.75f, 0.25f},
         {"a.start", "a.update 1", "a.stop", "b.start", "b.update 0.5", "b.update 0", "b.stop", "a.start",
          "a.update 0.5"}},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        CCSequence* sequence = CCSequence::createWithTwoActions(TraceAction::create(1, "a", &trace),
                                                                TraceAction::create(1, "b", &trace));
        drive(sequence, node, c.times);
        EXPECT_EQ(trace, c.expected);
    }
}

TEST_F(CCSequenceTest, SteppedByTheManagerTheFirstFrameStartsAndTheExcessCarriesIntoTheSecondPart)
{
    CCSequence* sequence = CCSequence::createWithTwoActions(TraceAction::create(1, "a", &trace),
                                                            TraceAction::create(1, "b", &trace));
    node->runAction(sequence);
    frame(0.3f);
    EXPECT_EQ(trace, (Trace{"a.start", "a.update 0"}));
    frame(1.5f);
    EXPECT_EQ(trace, (Trace{"a.start", "a.update 0", "a.update 1", "a.stop", "b.start", "b.update 0.5"}));
    frame(0.5f);
    // Done: the manager stops the sequence, which stops the running part.
    EXPECT_EQ(trace.back(), "b.stop");
    EXPECT_EQ(node->getActionByTag(-1), nullptr);
}

TEST_F(CCSequenceTest, StopStopsOnlyThePartThatRan)
{
    CCSequence* sequence = CCSequence::createWithTwoActions(TraceAction::create(1, "a", &trace),
                                                            TraceAction::create(1, "b", &trace));
    sequence->startWithTarget(node);
    sequence->stop();
    EXPECT_EQ(trace, Trace{});
    EXPECT_EQ(sequence->getTarget(), nullptr);

    drive(sequence, node, {0.2f});
    sequence->stop();
    EXPECT_EQ(trace, (Trace{"a.start", "a.update 0.4", "a.stop"}));
}

// An instant first part takes no share of the time: the first update runs it and moves on.
TEST_F(CCSequenceTest, InstantFirstPartRunsOnTheFirstUpdate)
{
    CCSequence* sequence =
        CCSequence::createWithTwoActions(CCHide::create(), TraceAction::create(2, "b", &trace));
    EXPECT_FLOAT_EQ(sequence->getDuration(), 2);
    drive(sequence, node, {0});
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(trace, (Trace{"b.start", "b.update 0"}));
}

TEST_F(CCSequenceTest, CopyIsIndependentOfTheOriginal)
{
    CCSequence* sequence = CCSequence::createWithTwoActions(TraceAction::create(1, "a", &trace),
                                                            TraceAction::create(3, "b", &trace));
    sequence->setTag(4);
    drive(sequence, node, {0.5f});

    auto* copy = static_cast<CCSequence*>(sequence->copy());
    copy->autorelease();
    EXPECT_EQ(copy->getTag(), 4);
    EXPECT_FLOAT_EQ(copy->getDuration(), 4);
    EXPECT_EQ(copy->getTarget(), nullptr);
    // The copy has parts of its own and starts from its beginning, with the original's split.
    trace.clear();
    drive(copy, node, {0.125f});
    EXPECT_EQ(trace, (Trace{"a.start", "a.update 0.5"}));
}

TEST_F(CCSequenceTest, ReversePlaysTheReversedPartsInTheOtherOrder)
{
    CCSequence* sequence = CCSequence::createWithTwoActions(CCMoveBy::create(1, CCPoint(10, 0)),
                                                            CCMoveBy::create(3, CCPoint(0, 30)));
    auto* reversed = static_cast<CCSequence*>(sequence->reverse());
    ASSERT_NE(reversed, nullptr);
    EXPECT_FLOAT_EQ(reversed->getDuration(), 4);

    node->setPosition(CCPoint(10, 30));
    drive(reversed, node, {0, 0.75f});
    // The vertical move, reversed, comes first and is over at three quarters.
    expectPoint(node->getPosition(), 10, 0);
    reversed->update(1);
    expectPoint(node->getPosition(), 0, 0);

    // A part without a reverse leaves the sequence without one, rather than a broken one.
    CCSequence* noReverse = CCSequence::createWithTwoActions(TraceAction::create(1, "a", &trace, false),
                                                             TraceAction::create(1, "b", &trace));
    EXPECT_EQ(noReverse->reverse(), nullptr);
    CCSequence* rotate = CCSequence::createWithTwoActions(CCDelayTime::create(1), CCRotateTo::create(1, 90));
    EXPECT_EQ(rotate->reverse(), nullptr);
}

}  // namespace
