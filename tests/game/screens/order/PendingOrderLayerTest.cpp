/*
 * Exercises the list of a player's pending orders on a served game screen: the buttons each row
 * offers, its title with the time left, and its reaction to taps, replies and pushes. Orders enter
 * the player's list as wire records, through addOrder or a server push, and the layer makes its
 * rows from that list. A test that changes the list or the clock itself must then call
 * updateByData, refreshVisibleCells or a second's tick for the rows to follow. Requests go to a
 * loopback server, and the screen's log shows when a scripted answer has been delivered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "game/screens/PiecePlace.h"
#include "game/screens/order/ServedScreenTest.h"
#include "model/orders/PendingOrder.h"
#include "protocol/orders/ProtocolPendingOrderForHelp.h"
#include "protocol/orders/ProtocolPendingOrderSpeedUp.h"
#include "protocol/push/ProtocolNotifyOrderChange.h"
#include "protocol/push/ProtocolNotifyOrderComplete.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/GameScreens.h"
#include "screens/order/PendingOrderLayer.h"
#include "screens/order/PendingOrderTableView.h"
#include "support/ScreenSnapshot.h"

namespace {

// In milliseconds, as are the times in the records: the title of an order with kFreeTime + 60000
// left reads 00:06:00.
constexpr int64_t kFreeTime = 300000;  // the sample's free speed-up time

// Full record of a plain order: type, id, remaining, duration, help flag, subject id, number.
Wire plain(int32_t type, int32_t orderId, int64_t remaining, int32_t subject, int32_t number,
           int32_t helpFlag = 0)
{
    // The duration is the same 600000 for every plain order; the tests choose their button by the
    // remaining time alone.
    return Wire().i32(type).i32(orderId).i64(remaining).i64(600000).i32(helpFlag).i32(subject).i32(number);
}

// Full record of a march whose phases last rally 1000, move 2000, stay 3000 and return 4000 ms.
Wire march(int32_t orderId, int64_t elapsed, int32_t stage)
{
    // The phases add up to the duration of 10000, so elapsed picks the phase: below 1000 the march
    // rallies, then it moves until 3000, stays until 6000 and returns until 10000. With elapsed
    // 1500 the record has 8500 left in all, but 1500 of the move. The 23 and 14 come back in the
    // title as (14,23).
    return Wire()
        .i32(3)
        .i32(orderId)
        .i64(10000 - elapsed)
        .i64(10000)
        .i32(0)
        .i32(0)
        .i32(20)
        .i32(10)
        .i32(23)
        .i32(14)
        .i64(1000)
        .i64(2000)
        .i64(3000)
        .i64(4000)
        .i32(stage)
        .i64(55)
        .i32(1)
        .i64(9)
        .i32(0)
        .str("Marcher")
        .str("")
        .i32(0)
        .i32(1)
        .i32(2)
        .i32(0)
        .i32(0)
        .i32(0);
}

class PendingOrderLayerTest : public ServedScreenTest
{
protected:
    // A fatal failure in the base's SetUp only returns from that function, so it has to be asked
    // for here before going on. The screens registered last are unregistered by the base's
    // TearDown.
    void SetUp() override
    {
        ServedScreenTest::SetUp();
        if (HasFatalFailure()) return;
        registerWatchedGameScreens();
    }

    // Takes the same path as an order from the server: the record is parsed from a buffer. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void addOrder(const Wire& record)
    {
        MISocketBuffer* buffer = record.buffer();
        PendingOrder* order = PendingOrder::createFromBuffer(buffer);
        buffer->release();
        ASSERT_NE(order, nullptr);
        player->getPendingOrders()->addObject(order);
        // The array keeps its own reference, so the one from the creation is given up and the
        // order lives as long as it is in the list.
        order->release();
    }

    // The rectangle is in fractions of the host, here the whole screen. A function that returns a
    // value cannot use ASSERT, so the null check only records the failure and each caller asserts
    // the result again.
    PendingOrderLayer* showList()
    {
        auto* layer = dynamic_cast<PendingOrderLayer*>(
            ScreenSeams::createPiece("PendingOrderLayer", {CCRect(0.225f, 0.5f, 0.45f, 0.4f), screen, 0}));
        EXPECT_NE(layer, nullptr);
        tick();
        return layer;
    }

    static CCTableViewCell* row(PendingOrderLayer* layer, unsigned int index)
    {
        return layer->getTable()->cellAtIndex(index);
    }

    // "free", "help" and "speed" for the buttons the row shows, in this order.
    static std::string buttonsOf(CCTableViewCell* cell)
    {
        // A missing row gets a text of its own, since an empty string already means a row that
        // shows no button, as for a march at its target.
        if (cell == nullptr) return "<no row>";
        std::string shown;
        const std::pair<int, const char*> buttons[] = {{PendingOrderTableView::kFreeTag, "free"},
                                                       {PendingOrderTableView::kAskForHelpTag, "help"},
                                                       {PendingOrderTableView::kAccelerateTag, "speed"}};
        for (const auto& [tag, name] : buttons) {
            // Buttons are hidden, not removed: all three must be children of the cell at any time,
            // or this lookup would give null.
            if (cell->getChildByTag(tag)->isVisible())
                shown += shown.empty() ? name : std::string(" ") + name;
        }
        return shown;
    }

    // Gives null when the child under the tag is no ButtonLabelTTF, so callers that use the result
    // themselves check it first.
    static ButtonLabelTTF* button(CCTableViewCell* cell, int tag)
    {
        return dynamic_cast<ButtonLabelTTF*>(cell->getChildByTag(tag));
    }
};

TEST_F(PendingOrderLayerTest, TheSeamLaysTheListOutOnItsHostNotOnTheWindow)
{
    // A host smaller than the window, as a HUD may be.
    auto* host = new MINode();
    host->setContentSize(CCSize(600, 400));
    screen->addChild(host);
    host->release();
    const CCRect place(0.225f, 0.5f, 0.45f, 0.4f);
    auto* layer =
        dynamic_cast<PendingOrderLayer*>(ScreenSeams::createPiece("PendingOrderLayer", {place, host, 0}));
    ASSERT_NE(layer, nullptr);
    expectPieceInPlace(layer, host, place);
    // The width follows from the host: 0.45 of 600 is 270, and the table takes 0.95 of that,
    // 256.5. Measured against the window it would come out differently.
    EXPECT_NEAR(layer->getTable()->getViewSize().width, 0.95f * 270, 0.5f);
}

TEST_F(PendingOrderLayerTest, EachRowShowsTheButtonItsOrderAllowsNow)
{
    struct Case
    {
        const char* name;
        Wire record;
        int64_t allianceId;
        std::string buttons;
    };
    // An alliance id of -1 stands for no alliance. The free limit is inclusive: a building with
    // exactly kFreeTime left is free, while a research with one millisecond more is not. That
    // margin holds because the clock is manual and does not move between adding the order and
    // reading the row. Troop training gets neither free time nor help, however long it runs. The
    // marches have elapsed times of 500, 1500, 4000 and 7000, one in each phase, and only the two
    // travelling ones can be sped up.
    const Case cases[] = {
        {"building, long, in an alliance", plain(0, 1, kFreeTime + 60000, 0, 3), 5, "help"},
        {"building, long, no alliance", plain(0, 1, kFreeTime + 60000, 0, 3), -1, "speed"},
        {"building, help asked", plain(0, 1, kFreeTime + 60000, 0, 3, 1), 5, "speed"},
        // "accelerate" shows whenever help cannot be asked: under "free", which lies over it.
        {"building within the free time", plain(0, 1, kFreeTime, 0, 3), 5, "free speed"},
        {"research within the free time", plain(1, 1, 1000, 1, 2), -1, "free speed"},
        {"research, long, in an alliance", plain(1, 1, kFreeTime + 1, 1, 2), 5, "help"},
        {"troop training, short", plain(2, 1, 1000, 1, 25), 5, "speed"},
        {"troop training, long", plain(2, 1, kFreeTime + 60000, 1, 25), 5, "speed"},
        {"march waiting for its rally", march(1, 500, 2), 5, ""},
        {"march moving out", march(1, 1500, 2), 5, "speed"},
        {"march at its target", march(1, 4000, 2), 5, ""},
        {"march returning", march(1, 7000, 2), 5, "speed"},
    };
    // One layer serves all cases: the list is emptied, filled with one order and reloaded, so the
    // order under test is at row 0 each time.
    PendingOrderLayer* layer = showList();
    ASSERT_NE(layer, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->getPendingOrders()->removeAllObjects();
        player->setAllianceId(c.allianceId);
        addOrder(c.record);
        layer->updateByData();
        EXPECT_EQ(buttonsOf(row(layer, 0)), c.buttons);
    }
}

TEST_F(PendingOrderLayerTest, TheSecondTickReevaluatesTitlesAndButtonsWithoutAReload)
{
    player->setAllianceId(5);
    // Both orders sit just before a change that two seconds bring about. The building goes from
    // 301500 to 299500 left, inside the free time; the march goes from 900 to 2900 elapsed, from
    // its rally into its move. The move ends at 3000, so the other ticks on the way must stay
    // below 100 ms in total.
    addOrder(plain(0, 1, kFreeTime + 1500, 0, 3));
    addOrder(march(2, 900, 2));
    PendingOrderLayer* layer = showList();
    ASSERT_NE(layer, nullptr);
    // The cells and the title are fetched once and read again after the tick, which proves that
    // the rows on screen were changed in place.
    CCTableViewCell* building = row(layer, 0);
    CCTableViewCell* marching = row(layer, 1);
    ASSERT_NE(building, nullptr);
    ASSERT_NE(marching, nullptr);
    EXPECT_EQ(buttonsOf(building), "help");
    EXPECT_EQ(buttonsOf(marching), "");
    auto* title = dynamic_cast<MILabelTTF*>(building->getChildByTag(PendingOrderTableView::kTitleTag));
    ASSERT_NE(title, nullptr);
    // Copied, because the label's own text is replaced by the tick and the old one is needed for
    // the comparison at the end.
    const std::string before = title->getString();
    EXPECT_EQ(
        before,
        static_cast<PendingOrder*>(player->getPendingOrders()->objectAtIndex(0))->getTitle()->getCString());

    // The clock alone changes nothing on screen until the tick.
    advance(2.0);
    EXPECT_EQ(buttonsOf(building), "help");
    EXPECT_EQ(title->getString(), before);
    // Called on the screen, not on the layer, so the check also covers the screen passing its
    // second on to its children.
    screen->updateBySecond();
    EXPECT_EQ(buttonsOf(building), "free speed");
    EXPECT_EQ(buttonsOf(marching), "speed");
    EXPECT_NE(title->getString(), before);
}

TEST_F(PendingOrderLayerTest, TitlesAndButtonWordsKeepTheirFontsWhateverTheirLength)
{
    player->setAllianceId(5);
    addOrder(plain(0, 1, kFreeTime + 60000, 0, 3));
    PendingOrderLayer* layer = showList();
    ASSERT_NE(layer, nullptr);
    CCTableViewCell* cell = row(layer, 0);
    ASSERT_NE(cell, nullptr);
    const CCSize size = cell->getContentSize();
    // The button's share of the row width. The title gets the rest and is centred in it: with a
    // share of 0.2 it would be 0.8 of the row wide, with its middle at 0.4.
    const float w = imageWidthRatio("bg_button_8.png", 1.0f, cell);
    auto* title = dynamic_cast<MILabelTTF*>(cell->getChildByTag(PendingOrderTableView::kTitleTag));
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->getFontSize(), 0.45f * size.height);
    EXPECT_NEAR(title->getPositionX(), (1 - w) / 2 * size.width, 0.5f);
    EXPECT_NEAR(title->getDimensions().width, (1 - w) * size.width, 0.5f);
    EXPECT_NEAR(title->getDimensions().height, 0.9f * size.height, 0.5f);
    // Only "help" is visible for this order. The other two are measured as well, since a hidden
    // button keeps its size and font.
    for (int tag : {PendingOrderTableView::kAccelerateTag, PendingOrderTableView::kAskForHelpTag,
                    PendingOrderTableView::kFreeTag}) {
        SCOPED_TRACE(tag);
        ButtonLabelTTF* shown = button(cell, tag);
        ASSERT_NE(shown, nullptr);
        EXPECT_FLOAT_EQ(shown->getLabel()->getFontSize(), 0.45f * shown->getContentSize().height);
    }
}

TEST_F(PendingOrderLayerTest, AListOpenedEmptyAsksToCloseAtItsFirstTick)
{
    ASSERT_EQ(player->getPendingOrders()->count(), 0u);
    PendingOrderLayer* layer = showList();
    ASSERT_NE(layer, nullptr);
    // Opening the list and one frame's tick do not send the notice; it takes the layer's own
    // updateBySecond.
    EXPECT_FALSE(layer->isEmptyNoticeSent());
    layer->updateBySecond();
    EXPECT_TRUE(layer->isEmptyNoticeSent());
}

TEST_F(PendingOrderLayerTest, AnEmptyListAsksItsHostToCloseItOnce)
{
    addOrder(plain(2, 1, 1000, 1, 25));
    PendingOrderLayer* layer = showList();
    ASSERT_NE(layer, nullptr);
    log.clear();
    // This second uses up the 1000 ms of the order, yet no notice goes out: the order is still in
    // the player's list, and it leaves by the server's push, not by the clock.
    second();
    EXPECT_FALSE(layer->isEmptyNoticeSent());

    // The order completes: the push reloads the rows from the player's list.
    push(ProtocolNotifyOrderComplete::kCode, Wire().i32(2).i32(1).i32(1).i32(10).i32(0).i32(0).i32(10));
    EXPECT_EQ(layer->getTable()->getData()->count(), 0u);
    // The log runs from the push on: the screen's own second may already have ticked meanwhile.
    second();
    second();
    second();
    int notices = 0;
    // The screen logs a message result as its button tag followed by its message tag. Three
    // seconds have passed with an empty list, so a layer that forgot having asked would be counted
    // up to three times.
    for (const std::string& line : log) notices += line == "message 1001 7400100" ? 1 : 0;
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(layer->isEmptyNoticeSent());
}

TEST_F(PendingOrderLayerTest, ANewOrderPushedJoinsTheRows)
{
    addOrder(plain(2, 1, 100000, 1, 25));
    PendingOrderLayer* layer = showList();
    ASSERT_NE(layer, nullptr);
    // Order 7 is not in the list yet, so the change adds it behind order 1 instead of replacing a
    // row.
    push(ProtocolNotifyOrderChange::kCode, plain(0, 7, 200000, 0, 4));
    EXPECT_EQ(layer->getTable()->getData()->count(), 2u);
    EXPECT_NE(row(layer, 1), nullptr);
    // Shown long enough for the screen check: the new row's "free" stands alone in its place.
    for (int i = 0; i < 5; ++i) tick(0.2);
}

TEST_F(PendingOrderLayerTest, AskingForHelpSendsTheOrderAndAnswersEachReply)
{
    player->setAllianceId(5);
    // With 900000 ms left the order stays far outside the free time, however many pumps the four
    // replies take, so "free" cannot get in the way.
    addOrder(plain(0, 4, kFreeTime + 600000, 0, 3));
    PendingOrderLayer* layer = showList();
    ASSERT_NE(layer, nullptr);
    // Looked up once and tapped in every round, after several reloads. This relies on a reload
    // keeping the row's cell and its buttons.
    ButtonLabelTTF* help = button(row(layer, 0), PendingOrderTableView::kAskForHelpTag);
    ASSERT_NE(help, nullptr);

    struct Case
    {
        int32_t error;
        const char* toast;
        // Whether the reply makes the whole screen update its data, which the screen logs as
        // "refresh".
        bool refreshes;
        std::string buttons;
    };
    // Asked (or refused as asked already, or out of the alliance): the row offers the speed-up.
    const Case cases[] = {
        {0, "help_is_sent", false, "speed"},
        {20008, "help_is_sent", true, "speed"},
        {20019, "pending_order_not_exist", true, "help"},
        {20025, "no_longer_in_alliance", true, "speed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        auto* order = static_cast<PendingOrder*>(player->getPendingOrders()->objectAtIndex(0));
        // Undoes what the round before left behind: a sent request marks the order as asked, and
        // the refusal 20025 takes the player out of the alliance. Either would hide the help
        // button.
        order->setHelpAsked(false);
        player->setAllianceId(5);
        layer->updateByData();
        ASSERT_TRUE(help->isVisible());
        const size_t before = frameCount();
        tapOn(help);
        const LoopbackServer::Frame frame = nextFrame(before);
        EXPECT_EQ(frame.payload, Wire().i32(ProtocolPendingOrderForHelp::kCode).i32(4).bytes());
        if (c.error == 0) {
            answer(frame);
        } else {
            refuse(frame, c.error);
        }
        EXPECT_EQ(toastText(), text(c.toast));
        // Counts this reply alone, because delivering an answer clears the log first. After 20019
        // the row still offers help: the order is still in the player's list, unasked, and the
        // player is still in the alliance.
        EXPECT_EQ(std::count(log.begin(), log.end(), "refresh"), c.refreshes ? 1 : 0);
        EXPECT_EQ(buttonsOf(row(layer, 0)), c.buttons);
    }
}

TEST_F(PendingOrderLayerTest, FreeAndSpeedUpButtonsFinishOrOpenTheSpeedUpPopup)
{
    std::vector<CCObject*> opened;
    // Stands in for the popup: it notes the order it was asked for and returns null, so nothing
    // opens over the list and the rows can be tapped again.
    ScreenSeams::setPopup("SpeedUpPopupLayer", [&](int32_t, CCObject* object) -> MIPopupLayer* {
        opened.push_back(object);
        return nullptr;
    });
    // The first order is inside the free time, the second at twice the limit. No alliance is set,
    // so the second offers the speed-up and not help.
    addOrder(plain(0, 4, 1000, 8, 3));
    addOrder(plain(1, 5, kFreeTime * 2, 1, 2));
    PendingOrderLayer* layer = showList();
    ASSERT_NE(layer, nullptr);

    // Within the free time "free" lies over "accelerate" and takes the tap.
    const size_t before = frameCount();
    tapOn(button(row(layer, 0), PendingOrderTableView::kFreeTag));
    const LoopbackServer::Frame frame = nextFrame(before);
    EXPECT_EQ(frame.payload, Wire().i32(ProtocolPendingOrderSpeedUp::kCode).i32(4).i32(-1).bytes());
    EXPECT_TRUE(opened.empty());
    // Too late for free: the server sends the order as it stands.
    refuse(frame, 20014, plain(0, 4, 1000, 8, 3));
    EXPECT_EQ(toastText(), text("free_speed_up_failed"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "refresh"), 1);

    // Each row's accelerate opens the speed-up popup of its own order.
    tapOn(button(row(layer, 1), PendingOrderTableView::kAccelerateTag));
    layer->getTable()->refreshVisibleCells();
    ASSERT_EQ(opened.size(), 1u);
    // Compared by address: the popup must get the very object in the player's list, not a copy of
    // it.
    EXPECT_EQ(opened[0], player->getPendingOrders()->objectAtIndex(1));
    PendingOrderTableView* table = layer->getTable();
    // Moves the first order out of the free time, to 900000 ms from now. Its "free" button would
    // otherwise lie over "accelerate" and take the tap. The refresh then applies the new end time
    // without waiting for a second's tick.
    static_cast<PendingOrder*>(player->getPendingOrders()->objectAtIndex(0))
        ->setEndTime(currentTimeMillis() + kFreeTime * 3);
    table->refreshVisibleCells();
    tapOn(button(row(layer, 0), PendingOrderTableView::kAccelerateTag));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], player->getPendingOrders()->objectAtIndex(0));
    // The one frame after the mark is the request for the free speed-up; the two accelerate taps
    // have sent nothing.
    EXPECT_TRUE(sentNothing(before + 1));
}

TEST_F(PendingOrderLayerTest, TheListShowsEachOrdersTitleAndButtonsInTheirColours)
{
    player->setAllianceId(5);
    addOrder(plain(0, 1, kFreeTime + 60000, 0, 3));
    addOrder(plain(1, 2, 1000, 1, 2));
    addOrder(plain(2, 3, 61000, 1, 25));
    addOrder(march(4, 1500, 2));
    PendingOrderLayer* layer = showList();
    ASSERT_NE(layer, nullptr);
    tick();

    // A row per order in the player's order: a building helped by the alliance, a research
    // within the free time, troops in training and a march on its way.
    const char* const buttons[] = {"help", "free speed", "speed", "speed"};
    // Each with its time left as of the last second's tick.
    const char* const titles[] = {"Stronghold Lv3 00:06:00", "Lv2 00:00:01", "25 Swordsman 00:01:01",
                                  "Marching to (14,23) 00:00:01"};
    ASSERT_EQ(layer->getTable()->getData()->count(), 4u);
    for (unsigned int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        CCTableViewCell* cell = row(layer, i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(buttonsOf(cell), buttons[i]);
        auto* title = dynamic_cast<MILabelTTF*>(cell->getChildByTag(PendingOrderTableView::kTitleTag));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(std::string(title->getString()), titles[i]);
    }
    // The help button is drawn in its own picture, which stands out from the row's plate.
    ButtonLabelTTF* help = button(row(layer, 0), PendingOrderTableView::kAskForHelpTag);
    ASSERT_NE(help, nullptr);
    const CCSize size = help->getContentSize();
    // Two points at half the height, one 5% of the width inside the left edge and one 5% outside
    // it, both away from the word in the middle. The pixel is read at world coordinates as they
    // are, unlike in tapOn, which turns y round.
    const CCPoint inside = help->convertToWorldSpace(CCPoint(size.width * 0.05f, size.height * 0.5f));
    const CCPoint beside = help->convertToWorldSpace(CCPoint(-size.width * 0.05f, size.height * 0.5f));
    const GLPixel button = gl->readPixel(static_cast<int>(inside.x), static_cast<int>(inside.y));
    const GLPixel plate = gl->readPixel(static_cast<int>(beside.x), static_cast<int>(beside.y));
    // The differences of the three channels are added up, so 20 in each, 60 in all, is not yet
    // enough.
    EXPECT_GT(std::abs(button.r - plate.r) + std::abs(button.g - plate.g) + std::abs(button.b - plate.b), 60);
    writeScreenSnapshot("order_list");
}

}  // namespace
