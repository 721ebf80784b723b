#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/MIUtils.h"
#include "framework/ui/MIActionLabelTimerTo.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "game/framework/net/StageTestSupport.h"
#include "support/ImageFixtures.h"

class MIActionLabelTimerToTest : public StageTest
{
protected:
    MILabelTTF* label(int64_t value, int style)
    {
        return MILabelTTF::createWithNumber(value, 0.1f, CCRect(0.5f, 0.5f, 0.5f, 0.2f), mainLayer, style, 1, 1, 1);
    }

    static constexpr int kTag = 31;

    void count(CCNode* node, MIActionLabelTimerTo* action)
    {
        action->setTag(kTag);
        node->runAction(action);
    }

    bool running(CCNode* node) { return node->getActionByTag(kTag) != nullptr; }

    // Time passes on the wall clock while no frame runs, as in the background.
    void away(double seconds)
    {
        director->pause();
        advance(seconds);
        director->resume();
    }
};

// A countdown follows the wall clock from the action's creation, not the frames that ran.
TEST_F(MIActionLabelTimerToTest, ATimeLabelFollowsTheWallClockAndEndsAtZero)
{
    MILabelTTF* countdown = label(10000, 0);
    EXPECT_STREQ(countdown->getString(), "00:00:10");
    count(countdown, MIActionLabelTimerTo::create(10, 0));

    tick(1.0);
    tick(1.0);
    away(2.0);
    tick(0);
    EXPECT_EQ(countdown->getNumber(), 6000);
    EXPECT_STREQ(countdown->getString(), "00:00:06");
    EXPECT_TRUE(running(countdown));

    tick(1.0);
    EXPECT_EQ(countdown->getNumber(), 5000);

    // Past the end on the wall clock: one frame shows 0 and ends the action.
    away(6.5);
    tick(0);
    EXPECT_EQ(countdown->getNumber(), 0);
    EXPECT_STREQ(countdown->getString(), "00:00:00");
    EXPECT_FALSE(running(countdown));
}

// A wall clock set back leaves the countdown behind the frames; when the frames end the action,
// the label still ends on the target.
TEST_F(MIActionLabelTimerToTest, ACountdownEndedByItsFramesShowsItsTarget)
{
    MILabelTTF* countdown = label(10000, 0);
    count(countdown, MIActionLabelTimerTo::create(10, 0));
    tick(1.0);
    tick(1.0);
    m_clock.advance(-5000000);
    for (int frame = 0; frame < 20 && running(countdown); ++frame) tick(1.0);
    EXPECT_FALSE(running(countdown));
    EXPECT_EQ(countdown->getNumber(), 0);
    EXPECT_STREQ(countdown->getString(), "00:00:00");
}

// Large counts move in single-precision steps but stop on the target itself, which single
// precision cannot hold.
TEST_F(MIActionLabelTimerToTest, ACountEndsExactlyOnItsTarget)
{
    MILabelTTF* amount = label(0, 3);
    count(amount, MIActionLabelTimerTo::create(1, 100000001));

    std::vector<int64_t> shown;
    for (int frame = 0; frame < 120 && running(amount); ++frame) {
        tick();
        shown.push_back(amount->getNumber());
    }
    EXPECT_FALSE(running(amount));
    ASSERT_GT(shown.size(), 30u);
    EXPECT_EQ(shown.front(), 0);
    for (size_t i = 0; i + 1 < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(shown[i], shown[i + 1]);
        // Single precision holds only multiples of 8 from 2^26 up.
        if (shown[i] >= (int64_t{1} << 26)) {
            EXPECT_EQ(shown[i] % 8, 0);
        }
        EXPECT_LT(shown[i], 100000001);
    }
    EXPECT_EQ(shown.back(), 100000001);
    EXPECT_STREQ(amount->getString(), "100000001");
}

TEST_F(MIActionLabelTimerToTest, CountsFromTheNumberShownWhenItStarts)
{
    MILabelTTF* amount = label(100, 3);
    auto* action = MIActionLabelTimerTo::create(2, 300);
    EXPECT_EQ(action->getTargetValue(), 300);
    amount->setNumber(200);
    count(amount, action);
    tick();
    EXPECT_EQ(amount->getNumber(), 200);
    tick(1.0);
    EXPECT_EQ(amount->getNumber(), 250);
    tick(1.0);
    EXPECT_EQ(amount->getNumber(), 300);
    EXPECT_FALSE(running(amount));

    // Counting down past zero; the steps are truncated toward zero.
    count(amount, MIActionLabelTimerTo::create(3, -100));
    tick();
    tick(1.0);
    EXPECT_EQ(amount->getNumber(), 166);  // 300 - 400 / 3
    tick(1.0);
    EXPECT_EQ(amount->getNumber(), 33);
    tick(0.5);
    EXPECT_EQ(amount->getNumber(), -33);
}

// A countdown's start on the wall clock can be moved; a time label keeps following it.
TEST_F(MIActionLabelTimerToTest, AStartTimeSetLaterMovesTheWallClockOrigin)
{
    MILabelTTF* countdown = label(10000, 1);
    auto* action = MIActionLabelTimerTo::create(10, 0);
    const int64_t created = action->getStartTime();
    EXPECT_EQ(created, currentTimeMillis());
    action->setStartTime(created - 3000);
    count(countdown, action);
    tick(0);
    EXPECT_EQ(countdown->getNumber(), 7000);
    EXPECT_STREQ(countdown->getString(), "00:07");
}

TEST_F(MIActionLabelTimerToTest, AnAtlasLabelIsCountedThroughTheSameInterface)
{
    folders.resources.write("digits.png", fixtures::pngBytes(100, 10, fixtures::solid(100, 10, {255, 255, 255, 255}), true));
    MILabelAtlas::setCharMap("digits.png", 10, 10, '0');
    MILabelAtlas* digits =
        MILabelAtlas::createWithNumber(5, CCRect(0.5f, 0.5f, 0.5f, 0.1f), mainLayer, 3, 2, 1, 1);
    MILabelAtlas::setCharMap("", 0, 0, 0);
    const float rightEdge = digits->boundingBox().getMaxX();
    count(digits, MIActionLabelTimerTo::create(1, 12345));
    for (int frame = 0; frame < 120 && running(digits); ++frame) tick();
    EXPECT_STREQ(digits->getString(), "12345");
    EXPECT_FLOAT_EQ(digits->boundingBox().getMaxX(), rightEdge);
}
