#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "data/items/ShopItem.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MINode.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "game/protocol/MapWire.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "game/screens/PiecePlace.h"
#include "game/screens/city/CityPopupTestSupport.h"
#include "protocol/orders/ProtocolPendingOrderSpeedUp.h"
#include "screens/GameScreens.h"
#include "screens/city/orders/SpeedUpPopupLayer.h"
#include "screens/common/ScreenNames.h"
#include "screens/shop/PurchaseItemListLayer.h"
#include "screens/shop/PurchaseItemTableView.h"
#include "support/ScreenSnapshot.h"

namespace {

class SpeedUpPopupLayerTest : public CityPopupTest
{
protected:
    void SetUp() override
    {
        CityPopupTest::SetUp();
        if (HasFatalFailure()) return;
        registerWatchedGameScreens();
    }

    SpeedUpPopupLayer* open(PendingOrder* order, bool settled = true)
    {
        auto* popup = dynamic_cast<SpeedUpPopupLayer*>(
            ScreenSeams::createPopup(ScreenNames::kSpeedUpPopupLayer, 0, order));
        EXPECT_NE(popup, nullptr);
        if (popup == nullptr) return nullptr;
        screen->showPopup(popup);
        if (settled) settle();
        log.clear();
        return popup;
    }

    // A march of the player: way out, stay and way home of the given lengths, this far along.
    static PendingOrder* addMarch(int32_t orderId, int64_t move, int64_t stay, int64_t back, int64_t elapsed)
    {
        const int64_t total = move + stay + back;
        Wire wire;
        wire.i32(3).i32(orderId).i64(total - elapsed).i64(total).i32(0);
        wire.i32(2).i32(0).i32(0).i32(5).i32(5);
        wire.i64(0).i64(move).i64(stay).i64(back).i32(2).i64(0).i32(-1);
        wire.add(MapWire::summary(1, "Me"));
        MISocketBuffer* buffer = wire.buffer();
        PendingOrder* order = PendingOrder::createFromBuffer(buffer);
        buffer->release();
        if (order == nullptr) return nullptr;
        Player::sharedPlayer()->getPendingOrders()->addObject(order);
        order->release();
        return order;
    }

    static ShopItem* timeItem()
    {
        ShopGroup* group = Shop::sharedShop()->getShopGroup(SpeedUpPopupLayer::kTimeGroup);
        return group != nullptr ? dynamic_cast<ShopItem*>(group->getShopItems()->objectAtIndex(0)) : nullptr;
    }
};

TEST_F(SpeedUpPopupLayerTest, TheShopGroupFollowsTheOrderTypeAndTheMarchPhase)
{
    setBuildingLevel(0, 1);
    struct Case
    {
        std::function<PendingOrder*()> make;
        int32_t group;
        const char* time;
        float percent;
    };
    const std::vector<Case> cases{
        {[] { return addOrder(0, 71, 8001, 10000, 0, 2); }, 10, "00:00:08", 19},
        {[] { return addOrder(1, 72, 30000, 120000, 101, 1); }, 10, "00:00:30", 75},
        // Moving out 3 s of 10 s; returning 4 s of 10 s; staying has no speed-up items.
        {[] { return addMarch(73, 10000, 0, 10000, 3000); }, 22, "00:00:07", 30},
        {[] { return addMarch(74, 10000, 0, 10000, 14000); }, 23, "00:00:06", 40},
        {[] { return addMarch(75, 5000, 10000, 5000, 8000); }, -1, "00:00:12", 40},
        // No duration: a full bar.
        {[] { return addOrder(0, 76, 0, 0, 0, 2); }, 10, "00:00:00", 100},
    };
    for (const Case& c : cases) {
        PendingOrder* order = c.make();
        ASSERT_NE(order, nullptr);
        // Read before the clock moves on.
        SpeedUpPopupLayer* popup = open(order, false);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getTag(), 3300000);
        EXPECT_EQ(popup->getShopGroupType(), c.group) << order->getOrderId();
        // The shop's own list of the group, for use at once.
        auto* list = dynamic_cast<PurchaseItemListLayer*>(popup->getItemList());
        EXPECT_EQ(popup->getItemList() != nullptr, c.group != -1) << order->getOrderId();
        if (c.group != -1) {
            ASSERT_NE(list, nullptr) << order->getOrderId();
            // Made in the popup's frame, at its touch priority.
            expectPieceInPlace(list, popup, CCRect(0.5f, 0.5f, 0.9f * popup->getAspectScale(), 0.9f));
            EXPECT_EQ(list->getTouchPriority(), popup->getTouchPriority());
            ASSERT_NE(list->getShopGroup(), nullptr);
            EXPECT_EQ(list->getShopGroup()->getType(), c.group);
            ASSERT_NE(list->getTable(), nullptr);
            EXPECT_TRUE(list->getTable()->isUseNow());
        }
        EXPECT_EQ(std::string(popup->getTimeLabel()->getString()), c.time) << order->getOrderId();
        EXPECT_FLOAT_EQ(popup->getProgress()->getPercentage(), c.percent) << order->getOrderId();
        settle();
        if (order->getOrderId() == 71) writeScreenSnapshot("city-speed-up-popup");
        popup->onCloseButton();
        settle();
    }
}

TEST_F(SpeedUpPopupLayerTest, TheProgressFillSitsInsideItsBar)
{
    setBuildingLevel(0, 1);
    SpeedUpPopupLayer* popup = open(addOrder(1, 72, 30000, 120000, 101, 1));
    ASSERT_NE(popup, nullptr);
    MIProgressTimerEx* fill = popup->getProgress();
    ASSERT_FLOAT_EQ(fill->getPercentage(), 75);
    const CCSize size = fill->getContentSize();
    // The rows of one column of the bar, from a third of its height below it to a third above.
    const auto column = [&](float share) {
        const CCPoint bottom = fill->convertToWorldSpace(CCPoint(size.width * share, -size.height / 3));
        const CCPoint top = fill->convertToWorldSpace(CCPoint(size.width * share, size.height * 4 / 3));
        const int y0 = static_cast<int>(bottom.y);
        return std::pair{y0, gl->readRegion(static_cast<int>(bottom.x), y0, 1, static_cast<int>(top.y) - y0)};
    };
    // Where the fill runs (left of the centred time) and where only the empty bar shows.
    const auto [fillY, filled] = column(0.2f);
    const auto [trackY, track] = column(0.85f);
    std::vector<int> fillRows;
    std::vector<int> trackRows;
    for (size_t i = 0; i < filled.size(); ++i) {
        if (filled[i].b > filled[i].g + 40) fillRows.push_back(fillY + static_cast<int>(i));
    }
    for (size_t i = 0; i < track.size(); ++i) {
        // The empty bar is near black, darker than the popup around it.
        if (track[i].r < 32 && track[i].g < 32 && track[i].b < 40) trackRows.push_back(trackY + static_cast<int>(i));
    }
    ASSERT_FALSE(fillRows.empty());
    ASSERT_FALSE(trackRows.empty());
    EXPECT_GT(fillRows.front(), trackRows.front());
    EXPECT_LT(fillRows.back(), trackRows.back());
}

TEST_F(SpeedUpPopupLayerTest, UsingAnItemSendsItsIdAndSuccessStaysOpenWithTheNewTime)
{
    setBuildingLevel(0, 1);
    PendingOrder* order = addOrder(0, 71, 600000, 1000000, 0, 2);
    SpeedUpPopupLayer* popup = open(order);
    watchBehindPopups();
    ShopItem* item = timeItem();
    ASSERT_NE(item, nullptr);

    // The choice's cancel sends nothing; the tag is answered either way.
    size_t before = server.frames().size();
    EXPECT_TRUE(screen->handleMessageResult(1002, SpeedUpPopupLayer::kUseItemTag, item));
    EXPECT_TRUE(screen->handleMessageResult(1001, SpeedUpPopupLayer::kUseItemTag, item));
    const LoopbackServer::Frame frame = frameAfter(before);
    EXPECT_EQ(frame.payload, expectedRequest(ProtocolPendingOrderSpeedUp::kCode, Wire().i32(71).i32(item->getId())));
    EXPECT_EQ(codesAfter(before).size(), 1u);

    // The item is spent, the gold paid and the order ends sooner.
    answer(frame, Wire()
                      .i32(1100)
                      .i32(0)
                      .i32(item->getId())
                      .i32(1)
                      .i32(800000)
                      .i32(90)
                      .i32(0)
                      .add(orderRecord(71, 2000, 1000000, 0, 2)));
    EXPECT_FALSE(popup->isClosing());
    // The next second's update shows the new time.
    const std::string untilNow = popup->getTimeLabel()->getString();
    for (int i = 0; i < 70 && popup->getTimeLabel()->getString() == untilNow; ++i) tick();
    const std::string shown = popup->getTimeLabel()->getString();
    EXPECT_TRUE(shown == "00:00:02" || shown == "00:00:01") << shown;
    EXPECT_FLOAT_EQ(popup->getProgress()->getPercentage(), 99);
    // The popup took the reply for itself.
    EXPECT_FALSE(seenBehind("child reply 40504"));
    EXPECT_TRUE(logged("refresh"));
}

// "Buy and use" of a row, tapped as a player does, on the popup opened by the building's own
// accelerate button: the row's item goes to the server for the held order.
TEST_F(SpeedUpPopupLayerTest, TappingBuyAndUseOnTheBuildingsSpeedUpSendsTheItem)
{
    setBuildingLevel(0, 1);
    Player::sharedPlayer()->setGold(100);
    PendingOrder* order = addOrder(0, 71, 470000, 480000, 0, 2);
    ASSERT_NE(order, nullptr);
    ASSERT_TRUE(ScreenSeams::showPopup(ScreenNames::kSpeedUpPopupLayer, 0, order, nullptr));
    settle();
    auto* popup = dynamic_cast<SpeedUpPopupLayer*>(screen->getChildByTag(SpeedUpPopupLayer::kTag));
    ASSERT_NE(popup, nullptr);
    ShopItem* item = timeItem();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(showsText(popup, text("purchase_and_use")));

    const size_t before = server.frames().size();
    ASSERT_NO_FATAL_FAILURE(tapButton(popup, "purchase_and_use"));
    const LoopbackServer::Frame frame = frameAfter(before);
    EXPECT_EQ(frame.payload, expectedRequest(ProtocolPendingOrderSpeedUp::kCode, Wire().i32(71).i32(item->getId())));
    EXPECT_EQ(codesAfter(before).size(), 1u);
}

TEST_F(SpeedUpPopupLayerTest, EachRefusalHasItsAnswer)
{
    setBuildingLevel(0, 1);
    PendingOrder* order = addOrder(0, 71, 600000, 1000000, 0, 2);
    SpeedUpPopupLayer* popup = open(order);
    watchBehindPopups();
    ShopItem* item = timeItem();
    ASSERT_NE(item, nullptr);
    struct Case
    {
        int32_t error;
        Wire fields;
        const char* toast;
    };
    const std::vector<Case> cases{{20019, Wire(), "speed_up_already_end"},
                                  {20010, Wire(), "speed_up_cannot_apply"},
                                  {20099, Wire(), nullptr},
                                  {20013, Wire().i32(1100).i32(0).i32(800000).i32(3), nullptr}};
    for (const Case& c : cases) {
        ToastSprite::showToast("");
        removeMessageBoxes(screen);
        log.clear();
        const size_t before = server.frames().size();
        screen->handleMessageResult(1001, SpeedUpPopupLayer::kUseItemTag, item);
        fail(frameAfter(before), c.error, c.fields);
        EXPECT_EQ(toastText(), c.toast != nullptr ? text(c.toast) : "") << c.error;
        EXPECT_FALSE(seenBehind("child reply 40504")) << c.error;
        EXPECT_FALSE(popup->isClosing());
    }
    // Not enough gold offers the shop, and the figures it sent are taken.
    EXPECT_FALSE(boxTexts(BrennmarMainLayer::kOpenShopTag).empty());
    EXPECT_EQ(Player::sharedPlayer()->getGold(), 3);
}

}  // namespace
