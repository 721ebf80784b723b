/*
 * Exercises actions that run side by side, where the spawn lasts as long as its longest part and a
 * shorter part is padded with a delay. The traced cases check the order of starts, updates and
 * stops, while the others read position and scale from the node. The reverse and the copy are
 * checked for keeping that padding in the right place.
 */
#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "engine.h"

namespace {

using CCSpawnTest = ActionTest;

TEST_F(CCSpawnTest, ShorterPartIsPaddedAndFinishesAtItsShareOfTheTime)
{
    // Either argument may be the shorter one.
    for (bool shortFirst : {true, false}) {
        SCOPED_TRACE(shortFirst ? "short first" : "short second");
        trace.clear();
        TraceAction* shortPart = TraceAction::create(1, "s", &trace);
        TraceAction* longPart = TraceAction::create(3, "l", &trace);
        CCSpawn* spawn = shortFirst ? CCSpawn::createWithTwoActions(shortPart, longPart)
                                    : CCSpawn::createWithTwoActions(longPart, shortPart);
        EXPECT_FLOAT_EQ(spawn->getDuration(), 3);

        // The spawn lasts 3 and the short part 1, so the short part is over at a third of the time
        // while the long one has only reached 0.3333.
        drive(spawn, node, {1.0f / 3, 1});
        Trace shortTrace, longTrace;
        // The two logs are split by their first letter, because how they interleave depends on the
        // argument order.
        for (const std::string& line : trace) (line[0] == 's' ? shortTrace : longTrace).push_back(line);
        EXPECT_EQ(shortTrace, (Trace{"s.start", "s.update 1", "s.stop"}));
        EXPECT_EQ(longTrace, (Trace{"l.start", "l.update 0.3333", "l.update 1"}));
    }
}

TEST_F(CCSpawnTest, BothPartsStartUpdateAndStopWithTheSpawn)
{
    CCSpawn* spawn = CCSpawn::create(TraceAction::create(2, "a", &trace), TraceAction::create(2, "b", &trace),
                                     TraceAction::create(2, "c", &trace), nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 2);
    drive(spawn, node, {0.5f});
    spawn->stop();
    EXPECT_EQ(trace, (Trace{"a.start", "b.start", "c.start", "a.update 0.5", "b.update 0.5", "c.update 0.5",
                            "a.stop", "b.stop", "c.stop"}));

    EXPECT_EQ(CCSpawn::create(nullptr, nullptr), nullptr);
    CCSpawn* single = CCSpawn::create(TraceAction::create(2, "a", &trace), nullptr);
    EXPECT_FLOAT_EQ(single->getDuration(), 2);
}

TEST_F(CCSpawnTest, RunsSimultaneousChangesOnTheNode)
{
    node->runAction(CCSpawn::create(CCMoveBy::create(1, CCPoint(10, 0)), CCScaleTo::create(2, 3), nullptr));
    frame(0);
    // After 0.5 the move is half done, but the scale from 1 to 3 has only covered a quarter of its
    // 2 seconds: 1.5.
    frame(0.5f);
    expectPoint(node->getPosition(), 5, 0);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    // At 1.5 the move has ended and holds its end position, while the scale is at three quarters:
    // 2.5.
    frame(1);
    expectPoint(node->getPosition(), 10, 0);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.5f);
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);
}

TEST_F(CCSpawnTest, ReverseWaitsBeforeTheShorterPartPlaysBackwards)
{
    CCSpawn* spawn = CCSpawn::createWithTwoActions(CCMoveBy::create(1, CCPoint(10, 0)),
                                                   CCMoveBy::create(3, CCPoint(0, 30)));
    auto* reversed = static_cast<CCSpawn*>(spawn->reverse());
    ASSERT_NE(reversed, nullptr);
    EXPECT_FLOAT_EQ(reversed->getDuration(), 3);

    node->setPosition(CCPoint(10, 30));
    // After one of three seconds the vertical move is back from 30 to 20; the horizontal one still
    // waits, as its delay now comes first and lasts 2.
    drive(reversed, node, {0, 1.0f / 3});
    expectPoint(node->getPosition(), 10, 20);
    // 5/6 is 2.5 seconds: the short move is half undone at 5, and the long one stands at 30 minus
    // 25.
    reversed->update(5.0f / 6);
    expectPoint(node->getPosition(), 5, 5);
    reversed->update(1);
    expectPoint(node->getPosition(), 0, 0);

    CCSpawn* noReverse =
        CCSpawn::createWithTwoActions(CCMoveBy::create(1, CCPoint(1, 1)), CCTintTo::create(1, 1, 2, 3));
    // One part without a reverse is enough to leave the whole spawn without one.
    EXPECT_EQ(noReverse->reverse(), nullptr);
}

TEST_F(CCSpawnTest, CopyHasPartsOfItsOwn)
{
    CCSpawn* spawn = CCSpawn::createWithTwoActions(TraceAction::create(1, "a", &trace),
                                                   TraceAction::create(2, "b", &trace));
    spawn->setTag(9);
    auto* copy = static_cast<CCSpawn*>(spawn->copy());
    copy->autorelease();
    EXPECT_EQ(copy->getTag(), 9);
    EXPECT_FLOAT_EQ(copy->getDuration(), 2);
    // The log has b.start before a.start because the padding sequence starts its first part only
    // when it is updated.
    drive(copy, node, {0.5f, 1});
    // The padded part is the sequence (a, delay): a runs whole within the first half.
    EXPECT_EQ(trace, (Trace{"b.start", "a.start", "a.update 1", "a.stop", "b.update 0.5", "b.update 1"}));
}

}  // namespace
