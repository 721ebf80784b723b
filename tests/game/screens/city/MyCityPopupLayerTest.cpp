/*
 * Exercises the shared base of the building popups through a minimal subclass: which pending order
 * it holds, which buttons and bar parts show for it, and what each button sends. Tests put
 * buildings and orders into the player's data, open the popup on a test screen, then tap buttons
 * or feed replies and pushes through a loopback server. Two refresh paths matter throughout: the
 * second tick, which moves the bar and can reveal the help button, and the data refresh, which
 * decides the full set of visible parts. A table test covers the percent arithmetic on its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "game/screens/city/CityPopupTestSupport.h"
#include "model/orders/PendingOrder.h"
#include "protocol/city/ProtocolBuildingLevelUp.h"
#include "protocol/orders/ProtocolPendingOrderCancel.h"
#include "protocol/orders/ProtocolPendingOrderForHelp.h"
#include "protocol/orders/ProtocolPendingOrderSpeedUp.h"
#include "protocol/push/ProtocolNotifyOrderComplete.h"
#include "screens/city/buildings/MyCityPopupLayer.h"
#include "support/ScreenSnapshot.h"

namespace {

// A building popup that is nothing but the base with the usual bar.
class BarPopup : public MyCityPopupLayer
{
public:
    // The autorelease gives the new popup's own reference to the pool, so it lives on only if
    // something retains it; the fixture shows it on the screen straight after creating it. The
    // building id is set before the popup is shown.
    static BarPopup* create(int32_t buildingId)
    {
        auto* popup = new BarPopup();
        popup->setBuildingId(buildingId);
        popup->setAnimationStyle(kNoAnimation);
        popup->autorelease();
        return popup;
    }

    bool show(int argument) override
    {
        // A refused base show ends here, before any part is built. The refresh runs last, so the
        // buttons and the bar already exist when it sets their visibility.
        if (!MyCityPopupLayer::show(argument)) return false;
        addTitle("", 0.715f);
        addOrderBar(0.8f, 0.85f, 0.7435f, 0.1f);
        updateByData();
        return true;
    }
};

// Adds to the city popup fixture a way to open the bar popup, a compact reading of its visible
// parts, and a level-up that starts an order by way of the server.
class MyCityPopupLayerTest : public CityPopupTest
{
protected:
    // Shown at once; settling lets the clock run on.
    BarPopup* open(int32_t buildingId, bool settled = true)
    {
        BarPopup* popup = BarPopup::create(buildingId);
        screen->showPopup(popup);
        if (settled) settle();
        // Entries written while opening are dropped, so a test that reads the log sees only what
        // its own actions caused.
        log.clear();
        return popup;
    }

    // Which of upgrade, accelerate, free, ask, cancel, bar, progress, time are visible.
    static std::vector<bool> shown(MyCityPopupLayer* popup)
    {
        // The result has eight flags in the order of the list below, which is the order the
        // expected vectors in the tests use. A part that was never created counts as hidden. The
        // casts are needed because a braced list in a range loop must have one element type.
        std::vector<bool> visible;
        for (CCNode* node :
             {popup->getUpgradeButton(), popup->getAccelerateButton(), popup->getFreeButton(),
              popup->getAskHelpButton(), popup->getCancelButton(), static_cast<CCNode*>(popup->getProgressBackground()),
              static_cast<CCNode*>(popup->getProgress()), static_cast<CCNode*>(popup->getTimeLabel())})
            visible.push_back(node != nullptr && node->isVisible());
        return visible;
    }

    // A successful building level-up reply starting the order.
    void startBuild(int32_t buildingId, int32_t orderId)
    {
        // The frame count is taken before sending, so the reply goes to this request and not to an
        // earlier one. The order in the reply has its whole 60000 ms still to run and raises the
        // building to level 2.
        const size_t before = server.frames().size();
        MI::sharedMI()->sendProtocol(new ProtocolBuildingLevelUp(Player::sharedPlayer()->getBuildingData(buildingId)),
                                     true);
        answer(frameAfter(before), Wire().i32(0).add(orderRecord(orderId, 60000, 60000, buildingId, 2)).i32(0));
    }

    // The state without an order: only the first flag, upgrade, is set.
    const std::vector<bool> kIdle{true, false, false, false, false, false, false, false};
};

// Two orders exist and the one for building 8 is added first, so a popup that simply took the
// first order would fail. The order's times are the milliseconds left, then the full duration.
TEST_F(MyCityPopupLayerTest, ThePopupTakesItsBuildingsOrderAndShowsTheBarInWholePercent)
{
    setBuildingLevel(0, 1);
    setBuildingLevel(8, 1);
    addOrder(0, 70, 5000, 10000, 8, 2);
    // 1999 ms of 10000 ms done: 19 %, never rounded up.
    PendingOrder* own = addOrder(0, 71, 8001, 10000, 0, 2);
    // Opened without settling, because time passing here would move the bar off 19 % before it is
    // read.
    BarPopup* popup = open(0, false);

    EXPECT_EQ(popup->getHeldOrder(), own);
    EXPECT_EQ(popup->getTitleLabel()->getString(), text("building_stronghold") + " Lv1");
    // Not in an alliance and within the free time: accelerate, free on the same spot, and cancel;
    // no help.
    EXPECT_EQ(shown(popup), (std::vector<bool>{false, true, true, false, true, true, true, true}));
    EXPECT_FLOAT_EQ(popup->getProgress()->getPercentage(), 19.0f);
    EXPECT_EQ(std::string(popup->getTimeLabel()->getString()), "00:00:08");

    // The screen's second tick moves the bar on.
    const int64_t opened = m_clock.now().totalMicroseconds();
    settle();
    writeScreenSnapshot("city-building-popup");
    // Settling uses up an amount of time the test does not fix, so it is measured and only the
    // rest of three seconds is added. After 3000 ms, 5001 of the 10000 ms are left: 4999 ms are
    // done, which gives 49 % and five seconds on the label.
    const double settled = static_cast<double>(m_clock.now().totalMicroseconds() - opened) / 1e6;
    // Without this check a long settling would make the advance below negative.
    ASSERT_LT(settled, 3.0);
    advance(3.0 - settled);
    popup->updateBySecond();
    EXPECT_FLOAT_EQ(popup->getProgress()->getPercentage(), 49.0f);
    EXPECT_EQ(std::string(popup->getTimeLabel()->getString()), "00:00:05");
}

// With 800 s left the order is above the 300 s free time, so the free button stays hidden
// throughout and only accelerate and help change.
TEST_F(MyCityPopupLayerTest, TheTickShowsAskForHelpAndLeavesAccelerateToTheRefresh)
{
    setBuildingLevel(0, 1);
    addOrder(0, 72, 800000, 1000000, 0, 2);
    BarPopup* popup = open(0);
    EXPECT_EQ(shown(popup), (std::vector<bool>{false, true, false, false, true, true, true, true}));
    // Joining an alliance makes help possible between two refreshes of the data.
    Player::sharedPlayer()->setAllianceId(5);
    // The tick adds the help button without touching accelerate, so both are visible until the
    // data is refreshed.
    popup->updateBySecond();
    EXPECT_EQ(shown(popup), (std::vector<bool>{false, true, false, true, true, true, true, true}));
    // The next refresh of the data hides it: help can be asked.
    popup->updateByData();
    EXPECT_EQ(shown(popup), (std::vector<bool>{false, false, false, true, true, true, true, true}));
}

// The player does have an order, but for building 8, so the popup of building 0 must show itself
// as idle.
TEST_F(MyCityPopupLayerTest, WithoutAnOrderOnlyTheUpgradeShows)
{
    setBuildingLevel(8, 1);
    addOrder(0, 70, 5000, 10000, 8, 2);
    BarPopup* popup = open(0);
    EXPECT_EQ(popup->getHeldOrder(), nullptr);
    EXPECT_EQ(shown(popup), kIdle);
}

TEST(MyCityPopupLayerPercent, ProgressIsWholePercentAndFullWithoutADuration)
{
    struct Case
    {
        int64_t elapsed;
        int64_t duration;
        int64_t percent;
    };
    const int64_t big = std::numeric_limits<int64_t>::max();
    // Elapsed time is held within 0 and the duration, so -50 gives 0 and 20000 of 10000 gives 100,
    // while a zero or negative duration counts as finished. The last two rows would overflow if
    // elapsed were simply multiplied by 100 in 64 bits. The largest value is odd, so its halving
    // rounds down and the share lies just under 50 %, hence 49.
    for (const Case& c : std::vector<Case>{{1999, 10000, 19},
                                           {0, 10000, 0},
                                           {-50, 10000, 0},
                                           {10000, 10000, 100},
                                           {20000, 10000, 100},
                                           {0, 0, 100},
                                           {5, -1, 100},
                                           {big / 2, big, 49},
                                           {big - 1, big, 99}}) {
        EXPECT_EQ(MyCityPopupLayer::wholePercent(c.elapsed, c.duration), c.percent)
            << c.elapsed << " of " << c.duration;
    }
}

TEST_F(MyCityPopupLayerTest, AnOrderWithoutDurationShowsAFullBar)
{
    setBuildingLevel(0, 1);
    // No time left and no duration: the percentage must not come from a division by zero, and the
    // order is still held although its bar is full.
    addOrder(0, 71, 0, 0, 0, 2);
    BarPopup* popup = open(0);
    ASSERT_NE(popup->getHeldOrder(), nullptr);
    EXPECT_FLOAT_EQ(popup->getProgress()->getPercentage(), 100.0f);
    EXPECT_EQ(std::string(popup->getTimeLabel()->getString()), "00:00:00");
}

// Runs both ways an order can change while the popup is open, a level-up reply and a completion
// push, each first for building 8 and then for the popup's own building 0.
TEST_F(MyCityPopupLayerTest, TheHeldOrderChangesOnlyForItsOwnBuildingOrOrder)
{
    setBuildingLevel(0, 1);
    setBuildingLevel(8, 1);
    BarPopup* popup = open(0);

    // Another building's new order is not this popup's.
    startBuild(8, 80);
    EXPECT_EQ(popup->getHeldOrder(), nullptr);
    EXPECT_EQ(shown(popup), kIdle);

    startBuild(0, 81);
    ASSERT_NE(popup->getHeldOrder(), nullptr);
    EXPECT_EQ(popup->getHeldOrder()->getOrderId(), 81);
    EXPECT_FALSE(popup->getUpgradeButton()->isVisible());
    EXPECT_TRUE(popup->getCancelButton()->isVisible());

    // Completing the other order leaves the bar; completing its own ends it.
    pushNotice(ProtocolNotifyOrderComplete::kCode, Wire().i32(0).i32(80).i32(8).i32(2), "child push 51002");
    ASSERT_NE(popup->getHeldOrder(), nullptr);
    EXPECT_FALSE(popup->getUpgradeButton()->isVisible());
    // Both notices name the same log line, so the first one's entry is cleared before the second
    // is pushed.
    log.clear();
    pushNotice(ProtocolNotifyOrderComplete::kCode, Wire().i32(0).i32(81).i32(0).i32(2), "child push 51002");
    EXPECT_EQ(popup->getHeldOrder(), nullptr);
    EXPECT_EQ(shown(popup), kIdle);
    // The level comes from the notice, whose last number is 2; the building started at 1.
    EXPECT_EQ(Player::sharedPlayer()->getBuildingLevel(0), 2);
}

TEST_F(MyCityPopupLayerTest, CancelAsksFirstAndSendsOnlyOnOk)
{
    setBuildingLevel(0, 1);
    addOrder(0, 71, 8000, 10000, 0, 2);
    BarPopup* popup = open(0);
    watchBehindPopups();

    tapOn(popup->getCancelButton());
    EXPECT_TRUE(boxShows(MyCityPopupLayer::kCancelPromptTag, text("pending_order_cancel_prompt")));
    // The box is taken away and its result is handed to the screen directly below, 1002 for the
    // box's cancel and 1001 for its ok.
    removeMessageBoxes(screen);

    // The box's cancel is consumed and sends nothing.
    const size_t before = server.frames().size();
    EXPECT_TRUE(screen->handleMessageResult(1002, MyCityPopupLayer::kCancelPromptTag, nullptr));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(screen->handleMessageResult(1001, MyCityPopupLayer::kCancelPromptTag, nullptr));
    const LoopbackServer::Frame frame = frameAfter(before);
    EXPECT_EQ(frame.payload, expectedRequest(ProtocolPendingOrderCancel::kCode, Wire().i32(71)));
    // The count starts before both results, so a request wrongly sent on the box's cancel would
    // make this two.
    EXPECT_EQ(codesAfter(before).size(), 1u);

    answer(frame);
    EXPECT_EQ(popup->getHeldOrder(), nullptr);
    EXPECT_EQ(shown(popup), kIdle);
    EXPECT_EQ(Player::sharedPlayer()->getPendingOrder(71), nullptr);
    // The reply went on to the rest of the screen.
    EXPECT_TRUE(seenBehind("child reply 40503"));
}

TEST_F(MyCityPopupLayerTest, FreeAndHelpSendTheHeldOrder)
{
    setBuildingLevel(0, 1);
    Player::sharedPlayer()->setAllianceId(5);
    // Within the free time (300 s) a free finish; far above it a call for help.
    addOrder(0, 72, 200000, 400000, 0, 2);
    BarPopup* popup = open(0);
    // Within the free time help cannot be asked, so accelerate shows under free.
    EXPECT_EQ(shown(popup), (std::vector<bool>{false, true, true, false, true, true, true, true}));

    // A free finish goes out as a speed-up request with the order's id and -1.
    size_t before = server.frames().size();
    tapOn(popup->getFreeButton());
    LoopbackServer::Frame frame = frameAfter(before);
    EXPECT_EQ(frame.payload, expectedRequest(ProtocolPendingOrderSpeedUp::kCode, Wire().i32(72).i32(-1)));
    // A free finish refused for a time mismatch is told; the order's new times come with it.
    fail(frame, 20014, Wire().i32(0).add(orderRecord(72, 900000, 1000000, 0, 2)));
    EXPECT_EQ(toastText(), text("free_speed_up_failed"));
    // The refused reply raised the time left from 200 s to 900 s, above the free time. Free
    // disappears, and since help can now be asked, accelerate gives way to it.
    EXPECT_EQ(shown(popup), (std::vector<bool>{false, false, false, true, true, true, true, true}));

    before = server.frames().size();
    tapOn(popup->getAskHelpButton());
    frame = frameAfter(before);
    EXPECT_EQ(frame.payload, expectedRequest(ProtocolPendingOrderForHelp::kCode, Wire().i32(72)));
    log.clear();
    watchBehindPopups();
    answer(frame);
    EXPECT_EQ(toastText(), text("help_is_sent"));
    // Once help has been asked it cannot be asked again, so accelerate returns in its place.
    EXPECT_TRUE(popup->getHeldOrder()->isHelpAsked());
    EXPECT_FALSE(popup->getAskHelpButton()->isVisible());
    EXPECT_TRUE(popup->getAccelerateButton()->isVisible());
    EXPECT_TRUE(seenBehind("child reply 40508"));
}

TEST_F(MyCityPopupLayerTest, RefusedHelpIsToldAndKeptFromTheScreen)
{
    setBuildingLevel(0, 1);
    Player::sharedPlayer()->setAllianceId(5);
    addOrder(0, 72, 800000, 1000000, 0, 2);
    BarPopup* popup = open(0);
    watchBehindPopups();
    struct Case
    {
        int32_t error;
        const char* toast;
    };
    // The first three refusals have a text of their own. The last row stands for a code without
    // one, and its null becomes an empty expected toast.
    for (const Case& c : std::vector<Case>{{20025, "no_longer_in_alliance"},
                                           {20019, "pending_order_not_exist"},
                                           {20008, "help_is_sent"},
                                           {20099, nullptr}}) {
        // Each round starts from the same state, in the alliance, help not asked, toast and log
        // empty, so nothing left by the previous refusal can decide the next one.
        Player::sharedPlayer()->setAllianceId(5);
        popup->getHeldOrder()->setHelpAsked(false);
        ToastSprite::showToast("");
        log.clear();
        const size_t before = server.frames().size();
        popup->onAskHelpClicked();
        fail(frameAfter(before), c.error);
        EXPECT_EQ(toastText(), c.toast != nullptr ? text(c.toast) : "") << c.error;
        // Handled here: the rest of the screen does not see it.
        EXPECT_FALSE(seenBehind("child reply 40508")) << c.error;
    }
}

TEST_F(MyCityPopupLayerTest, UpgradeOpensTheLevelUpBelowTheTopLevelAndSaysSoAtIt)
{
    std::vector<int32_t> opened;
    ScreenSeams::setPopup("BuildingLevelUpPopupLayer", [&](int32_t id, CCObject*) -> MIPopupLayer* {
        opened.push_back(id);
        return nullptr;
    });
    setBuildingLevel(0, 2);
    BarPopup* popup = open(0);
    tapOn(popup->getUpgradeButton());
    EXPECT_EQ(opened, std::vector<int32_t>{0});
    EXPECT_EQ(toastText(), "");

    // The sample stronghold has three levels.
    setBuildingLevel(0, 3);
    // The handler is called directly here. The number of opened popups must stay at one from the
    // first tap, with the toast as the only response.
    popup->onUpgradeClicked();
    tick();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(toastText(), text("building_level_reach_max"));
}

TEST_F(MyCityPopupLayerTest, ALongBuildingNameKeepsTheTitlesFont)
{
    // The argument is the suffix the title puts after the name, so that name and level together
    // fill the plate. An empty result means no such name was made, and the test stops.
    const std::string name = renameStrongholdToFillTheTitlePlate(" Lv1");
    ASSERT_NE(name, "");
    setBuildingLevel(0, 1);
    BarPopup* popup = open(0);
    MILabelTTF* title = popup->getTitleLabel();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::string(title->getString()), name + " Lv1");
    // The title's own font, as any title gets it.
    MILabelTTF* plain = MILabelTTF::create("x", 0.048f, CCRect(0.5f, 0.5f, 1, 1), popup, 0, 1, 1);
    EXPECT_FLOAT_EQ(title->getFontSize(), plain->getFontSize());
}

TEST_F(MyCityPopupLayerTest, AnOrderForABuildingTheDataLacksIsNeverHeld)
{
    setBuildingLevel(0, 1);
    // Building 999 is not in the data. The order is created all the same, and the popup must open
    // idle and leave it alone.
    PendingOrder* stray = addOrder(0, 90, 5000, 10000, 999, 1);
    ASSERT_NE(stray, nullptr);
    BarPopup* popup = open(0);
    EXPECT_EQ(popup->getHeldOrder(), nullptr);
    EXPECT_EQ(shown(popup), kIdle);
}

}  // namespace
