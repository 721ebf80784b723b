/*
 * Pins down an endlessly repeating action in two ways: by stepping it directly and by letting the
 * manager run it on a node. The inner action logs its start, updates and stop into the fixture's
 * trace, so each case compares a whole log and not just an end state. The trace is shared, so it
 * is cleared before each new log is taken.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCRepeatForeverTest = ActionTest;

struct CycleCase
{
    const char* name;
    std::vector<float> deltas;
    Trace expected;
};

TEST_F(CCRepeatForeverTest, RestartsTheInnerActionAndCarriesTheExcessIntoTheNewCycle)
{
    // The first step only starts the inner action at time 0. When a cycle ends, the restart logs
    // update 0 and then an update for the excess, so an exact end logs update 0 twice.
    const CycleCase cases[] = {
        {"exact",
         {0, 0.25f, 0.75f, 0.25f},
         {"a.start", "a.update 0", "a.update 0.25", "a.update 1", "a.start", "a.update 0", "a.update 0",
          "a.update 0.25"}},
        {"excess",
         {0, 1.3f},
         {"a.start", "a.update 0", "a.update 1", "a.start", "a.update 0", "a.update 0.3"}},
        // However large the excess, one frame restarts the inner action once.
        {"several cycles in one frame",
         {0, 3.5f},
         {"a.start", "a.update 0", "a.update 1", "a.start", "a.update 0", "a.update 1"}},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        CCRepeatForever* forever = CCRepeatForever::create(TraceAction::create(1, "a", &trace));
        forever->startWithTarget(node);
        for (float dt : c.deltas) forever->step(dt);
        EXPECT_EQ(trace, c.expected);
        EXPECT_FALSE(forever->isDone());
    }
}

TEST_F(CCRepeatForeverTest, KeepsRunningOnTheManagerAndLeavesTheInnerActionRunningWhenStopped)
{
    CCRepeatForever* forever = CCRepeatForever::create(CCMoveBy::create(1, CCPoint(10, 0)));
    // The wrapper reports 0 whatever the inner duration is, here 1.
    EXPECT_EQ(forever->getDuration(), 0);
    node->runAction(forever);
    frame(0);
    // Ten half seconds make five cycles of 10 units, each starting where the last one ended.
    for (int i = 0; i < 10; ++i) frame(0.5f);
    expectPoint(node->getPosition(), 50, 0);
    EXPECT_EQ(node->getActionByTag(-1), forever);

    trace.clear();
    CCRepeatForever* traced = CCRepeatForever::create(TraceAction::create(1, "a", &trace));
    traced->startWithTarget(node);
    traced->stop();
    // Stopping clears the wrapper's target but is not passed on, so no "a.stop" is logged.
    EXPECT_EQ(trace, Trace{"a.start"});
    EXPECT_EQ(traced->getTarget(), nullptr);
}

TEST_F(CCRepeatForeverTest, CopyAndReverseWrapTheInnerActionsCopyAndReverse)
{
    CCRepeatForever* forever = CCRepeatForever::create(TraceAction::create(2, "a", &trace));
    forever->setTag(6);
    auto* copy = static_cast<CCRepeatForever*>(forever->copy());
    copy->autorelease();
    EXPECT_EQ(copy->getTag(), 6);
    EXPECT_EQ(copy->getDuration(), 0);
    ASSERT_NE(copy->getInnerAction(), forever->getInnerAction());
    EXPECT_EQ(static_cast<TraceAction*>(copy->getInnerAction())->name(), "a");

    auto* reversed = static_cast<CCRepeatForever*>(forever->reverse());
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(static_cast<TraceAction*>(reversed->getInnerAction())->name(), "a~");

    // The last argument gives the inner action no reverse, and the wrapper then returns null as
    // well.
    EXPECT_EQ(CCRepeatForever::create(TraceAction::create(1, "b", &trace, false))->reverse(), nullptr);
}

}  // namespace
