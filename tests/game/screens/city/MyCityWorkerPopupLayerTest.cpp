/*
 * Checks the worker popup of the farm: how far its slider goes, the figures it projects, and the
 * requests for assigning and resetting workers. A test sets up the player's workforce, opens the
 * popup, taps a button and compares the request bytes that reach the loopback server. The number
 * of frames is noted before a tap, so that the frame sent by it can be told from earlier ones, or
 * its absence shown. Some requests are answered with an error whose body carries worker counts.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISlider.h"
#include "game/screens/city/CityBuildingTestSupport.h"
#include "protocol/city/ProtocolBuildingAssignWorker.h"
#include "protocol/city/ProtocolBuildingResetWorker.h"
#include "screens/city/buildings/MyCityWorkerPopupLayer.h"
#include "support/PlayerHero.h"

namespace {

// The building id the popup is created with, and the first field of the assign request.
constexpr int kFarm = 4;

class MyCityWorkerPopupLayerTest : public CityBuildingTest
{
protected:
    // Workers in all, the farm's limit, and farmers at work.
    void staff(int32_t workers, int32_t farmerMax, int32_t farmers)
    {
        addEffect(1, workers);
        addEffect(6, farmerMax);
        player()->setFarmerCount(farmers);
    }

    MyCityWorkerPopupLayer* openFarm() { return open(MyCityWorkerPopupLayer::create(kFarm)); }

    // The four worker counts (farmers, merchants, miners, officers), each with a food record
    // before or after it.
    static Wire workers(bool propertyFirst, std::initializer_list<int32_t> counts)
    {
        // The order of count and record differs between the two replies used here. With
        // propertyFirst, {4, 0} gives 800001, 100, 4, 800001, 100, 0; without it, 4, 800001, 100,
        // 0, 800001, 100.
        Wire wire;
        for (int32_t count : counts) {
            if (propertyFirst) wire.i32(800001).i64(100);
            wire.i32(count);
            if (!propertyFirst) wire.i32(800001).i64(100);
        }
        return wire;
    }
};

// Room is the limit less the farmers at work, idle workers are the total less the farmers. With
// 20, 10, 8 that is room 2 and idle 12, so 2; with 9, 10, 8 idle is 1, so 1. The slider's scale
// does not fall below 1 even when nothing may be chosen: 8 - 8 allows 0 and 5 - 8 allows -3, both
// on a maximum of 1.
TEST_F(MyCityWorkerPopupLayerTest, TheSliderReachesTheSmallerOfRoomAndIdleWorkers)
{
    struct Case
    {
        const char* what;
        int32_t workers, farmerMax, farmers;
        float maximum, allowed;
    } cases[] = {
        {"room is smaller", 20, 10, 8, 2, 2},
        {"idle workers are fewer", 9, 10, 8, 1, 1},
        {"no room", 20, 8, 8, 1, 0},
        {"more farmers than the limit", 20, 5, 8, 1, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new player for each case keeps the effects and farmers of one case out of the next.
        Player* fresh = Player::create();
        Player::setSharedPlayer(fresh);
        giveHero(fresh);
        // Gives up the reference from create(); the shared player set above is the one used from
        // here on.
        fresh->release();
        staff(c.workers, c.farmerMax, c.farmers);
        MyCityWorkerPopupLayer* popup = openFarm();
        MISlider* slider = popup->getSlider();
        EXPECT_FLOAT_EQ(slider->getMinimumValue(), 0);
        EXPECT_FLOAT_EQ(slider->getMaximumValue(), c.maximum);
        EXPECT_FLOAT_EQ(slider->getMaximumAllowedValue(), c.allowed);
        EXPECT_FLOAT_EQ(slider->getValue(), 0);
        // With nothing chosen OK sends nothing.
        const size_t before = server.frames().size();
        tapButton(popup, "ok");
        EXPECT_EQ(server.frames().size(), before);
        popup->onCloseButton();
        settle();
    }
}

TEST_F(MyCityWorkerPopupLayerTest, TheSliderProjectsTheFarmAndOkAssignsTheWholeAmount)
{
    staff(20, 10, 4);
    MyCityWorkerPopupLayer* popup = openFarm();
    // A fraction is cut off, not rounded: 2.6 counts as 2 workers. That makes 4 + 2 = 6 farmers, 6
    // x 120 = 720 food and 20 - 6 = 14 workers left.
    popup->getSlider()->setValue(2.6f);
    // 120 food per farmer and hour; the stored count stays as it was.
    EXPECT_EQ(std::string(popup->getCountLabel(0)->getString()), text("farmer") + ":6/10");
    EXPECT_EQ(std::string(popup->getProductionLabel(0)->getString()), text("production") + ":+" + formatAmount(720)->getCString() + "/h");
    EXPECT_EQ(std::string(popup->getAddLabel()->getString()), text("add") + ":2");
    EXPECT_EQ(std::string(popup->getAvailableLabel()->getString()), text("available_worker") + ":14");
    EXPECT_EQ(player()->getFarmerCount(), 4);
    snapshot("farm_workers");

    const size_t before = server.frames().size();
    tapButton(popup, "ok");
    const LoopbackServer::Frame frame = nextFrame(before);
    // The amount sent is the 2 workers added, not the new total of 6.
    EXPECT_EQ(frame.payload, expectedRequestBytes(ProtocolBuildingAssignWorker::kCode, Wire().i32(kFarm).i32(2)));

    // Too many for the server: the limits are taken again and the popup stays.
    answerError(frame, 20014, workers(true, {4, 0, 0, 0}));
    EXPECT_EQ(toastText(), text("worker_greater_than_max"));
    EXPECT_FLOAT_EQ(popup->getSlider()->getValue(), 0);
    EXPECT_FALSE(popup->isClosing());
}

// The price is (remaining / factor + 1) x cost in whole numbers. 3599999 ms is still inside the
// first step and costs 10, exactly 3600000 ms starts the second and costs 20. For the factor -5 it
// is 5000 / -5 = -1000, plus 1 is -999, times 10 is -9990.
TEST_F(MyCityWorkerPopupLayerTest, TheResetPriceCountsStartedStepsOfTheFactor)
{
    struct Case
    {
        int64_t remaining, cost, factor, price;
    } cases[] = {
        {1, 10, 3600000, 10},
        {3599999, 10, 3600000, 10},
        {3600000, 10, 3600000, 20},
        {7200001, 10, 3600000, 30},
        {5000, 10, 0, 10},   // a broken factor counts one step instead of dividing by zero
        {5000, 10, -5, -9990},  // a negative factor is taken as the data gives it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MyCityWorkerPopupLayer::resetPrice(c.remaining, c.cost, c.factor), c.price)
            << c.remaining << " ms, factor " << c.factor;
    }
}

TEST_F(MyCityWorkerPopupLayerTest, ResetIsFreeAfterTheCooldownAndPricedDuringIt)
{
    staff(20, 10, 0);
    MyCityWorkerPopupLayer* popup = openFarm();
    // Nobody at work: nothing to reset.
    size_t before = server.frames().size();
    tapButton(popup, "reset");
    EXPECT_EQ(server.frames().size(), before);
    EXPECT_TRUE(boxTexts(MyCityWorkerPopupLayer::kResetPromptTag).empty());

    // One miner is enough for the farm's popup to send a reset, so the check for workers is not
    // limited to farmers.
    player()->setMinerCount(1);
    tapButton(popup, "reset");
    // The field is 1 for this free reset and 0 for the paid one at the end of the test.
    EXPECT_EQ(nextFrame(before).payload, expectedRequestBytes(ProtocolBuildingResetWorker::kCode, Wire().i32(1)));
    answerError(nextFrame(before), 20014, Wire().i64(0).add(workers(false, {0, 0, 1, 0})));
    EXPECT_EQ(toastText(), text("reset_failed"));

    // 1 h of cool-down left is two started steps of the sample's 10 gold an hour.
    player()->setWorkerResetTime(currentTimeMillis() + 3600000);
    // The reset time was changed directly on the player, so the popup has to be told to read it
    // again.
    popup->updateByData();
    EXPECT_TRUE(popup->getCooldownLabel()->isVisible());
    EXPECT_EQ(std::string(popup->getCooldownLabel()->getString()), text("cooldown") + ":01:00:00");
    before = server.frames().size();
    tapButton(popup, "reset");
    // During the cool-down the tap just opens the prompt; the request goes out after the box is
    // answered with 1001.
    EXPECT_EQ(server.frames().size(), before);
    EXPECT_TRUE(boxShows(MyCityWorkerPopupLayer::kResetPromptTag, safeFormat(text("worker_reset_prompt").c_str(), 20)));
    answerBox(1001, MyCityWorkerPopupLayer::kResetPromptTag);
    EXPECT_EQ(nextFrame(before).payload, expectedRequestBytes(ProtocolBuildingResetWorker::kCode, Wire().i32(0)));
}

}  // namespace
