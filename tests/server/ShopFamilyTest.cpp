/*
 * Buys from the server's shops as the client does and checks the price, the daily limits, the bag
 * and what an item does when used at once, then the gem merchant and the speeding up of an order.
 * A test logs in with begin(), sets the stored player with changeStored() and goes on with the
 * Player that call returns. The expected values are running totals, so a step added or moved
 * changes those after it. Restarts and changes to serverNow show what is kept and what a new day
 * resets.
 */
#include <gtest/gtest.h>

#include <set>

#include "ShopServerTest.h"
#include "data/EffectData.h"
#include "data/items/GemShopItemData.h"
#include "data/items/Item.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "data/items/ShopItem.h"
#include "model/Hero.h"
#include "model/push/NoticeGroup.h"
#include "model/push/NoticeResource.h"
#include "protocol/account/ProtocolLairAttackTimesBuys.h"
#include "protocol/city/ProtocolBuildingLevelUp.h"
#include "protocol/gear/ProtocolGemShopPurchase.h"
#include "protocol/gear/ProtocolGemShopQuery.h"
#include "protocol/gear/ProtocolGemShopRefresh.h"
#include "protocol/items/ProtocolPurchase.h"
#include "protocol/items/ProtocolQueryPurchase.h"
#include "protocol/orders/ProtocolPendingOrderSpeedUp.h"

namespace {

constexpr int64_t kDay = 24LL * 3600 * 1000;

// The helpers own their request from creation to release: answer() leaves the reference with its
// caller, so each reads the code and then releases. A test that needs more of the reply than the
// code makes the request itself.
class ShopFamilyTest : public ShopServerTest
{
protected:
    // The use-now flag travels as a third number, 1 or 0, after the shop item.
    int32_t buy(int32_t shopItem, bool useNow = false)
    {
        auto* request = new ProtocolPurchase(useNow);
        request->setShopItemId(shopItem);
        const int32_t code = answer(request, Wire().i32(40003).i32(shopItem).i32(useNow ? 1 : 0));
        request->release();
        return code;
    }
    int32_t queryGroup(int32_t group)
    {
        auto* request = new ProtocolQueryPurchase(group);
        const int32_t code = answer(request, Wire().i32(40005).i32(group));
        request->release();
        return code;
    }
    int32_t buyLairTimes()
    {
        auto* request = new ProtocolLairAttackTimesBuys();
        const int32_t code = answer(request, Wire().i32(40015));
        request->release();
        return code;
    }
    // Takes over the request, so a test can pass a new one directly and must not touch it
    // afterwards.
    int32_t gemRequest(MIProtocol* request, const Wire& bytes)
    {
        const int32_t code = answer(request, bytes);
        request->release();
        return code;
    }
    // The cast is unchecked and the index has to lie within the offers of the last reply. The
    // pointer is borrowed from the player's list.
    GemShopItemData* offer(Player* player, unsigned index)
    {
        return static_cast<GemShopItemData*>(player->getGemShopItems()->objectAtIndex(index));
    }
};

TEST_F(ShopFamilyTest, GoldBuysItemsWithinTheDaysLimitsAndTheCountsAreKept)
{
    ASSERT_FALSE(data.failed);
    Player* player = begin("shop");
    ASSERT_NE(player, nullptr);
    player = changeStored([](ServerPlayer& p) { p.gold = 300; });
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->getGold(), 300);

    // Gold and held are the state after the purchase, not its change, so a refused case repeats
    // the gold of the one before it.
    struct Case
    {
        const char* name;
        int32_t shopItem;
        int32_t error;
        int32_t gold;  // after it
        int32_t item;
        int32_t held;  // of the item, after it
    };
    // From 300 gold: chips cost 10, two cards 50 each, which leaves 190; three refusals change
    // nothing; the speed-up costs 100 and leaves 90, too little for the last. The speed-up was
    // asked for use now, yet one is held afterwards: it goes into the bag, as this purchase names
    // no order to shorten.
    const std::vector<Case> cases = {
        {"chips, a hundred for ten gold", 5, 0, 290, 100, 100},
        {"a cheating card", 6, 0, 240, 200, 1},
        {"the cheating card again", 6, 0, 190, 200, 2},
        {"bought with real money", 1, 20025, 190, 1, 0},
        {"bought with alliance loyalty", 39, 20025, 190, 1100, 0},
        {"an unknown shop item", 999, 20004, 190, 100, 100},
        {"a speed-up bought to use now", 12, 0, 90, 1101, 1},
        {"more than the gold held", 7, 20013, 90, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buy(c.shopItem, c.shopItem == 12), c.error);
        EXPECT_EQ(player->getGold(), c.gold);
        EXPECT_EQ(player->getItemCount(c.item), c.held);
    }
    EXPECT_EQ(player->getPurchaseCount(6), 2);

    // Five cheating cards a day: the sixth waits for the next day.
    player = changeStored([](ServerPlayer& p) { p.gold = 1000; });
    ASSERT_NE(player, nullptr);
    // Two cards were bought above, and setting the gold does not clear their count, so three more
    // make five. They take 150 of the 1000 gold; the sixth is refused with 20014 and costs
    // nothing.
    EXPECT_EQ(buy(6), 0);
    EXPECT_EQ(buy(6), 0);
    EXPECT_EQ(buy(6), 0);
    EXPECT_EQ(buy(6), 20014);
    EXPECT_EQ(player->getItemCount(200), 5);
    EXPECT_EQ(player->getGold(), 850);

    // Today's counts of a group, its attached groups' offers after its own.
    ASSERT_EQ(queryGroup(5), 0);
    EXPECT_EQ(player->getPurchaseCount(6), 5);
    EXPECT_EQ(player->getPurchaseCounts()->count(), 1u);
    ASSERT_EQ(queryGroup(103), 0);
    EXPECT_EQ(player->getPurchaseCounts()->count(), 5u);
    // A group the shop does not have is refused and not answered with an empty list.
    EXPECT_EQ(queryGroup(77), 20004);

    // Kept across a restart; a new day starts the counts afresh.
    stop();
    // The clock moves while the server is down, so the new day is first met after the start.
    serverNow += kDay;
    start();
    player = logIn(channelLogin("shop"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getGold(), 850);
    EXPECT_EQ(player->getItemCount(100), 100);
    EXPECT_EQ(player->getItemCount(200), 5);
    ASSERT_EQ(queryGroup(5), 0);
    EXPECT_EQ(player->getPurchaseCount(6), 0);
    // The limit is open again while the five cards from the day before stay in the bag, which
    // makes six.
    EXPECT_EQ(buy(6), 0);
    EXPECT_EQ(player->getItemCount(200), 6);
}

// Bought to be used now, an item whose use the server knows is used at once: the purchase's
// notices tell what it did and the bag stays as it was. Bought plainly, it goes into the bag.
TEST_F(ShopFamilyTest, AnItemBoughtToUseNowIsUsedAtOnceAndOnlyThen)
{
    ASSERT_FALSE(data.failed);
    Player* player = begin("use");
    ASSERT_NE(player, nullptr);
    player = changeStored([](ServerPlayer& p) { p.gold = 1000; });
    ASSERT_NE(player, nullptr);

    // Returns the request with two references, the one from its creation and the one taken here,
    // so that its notices can be read. That is why each caller releases it twice.
    auto buyAndUse = [&](int32_t shopItem) {
        auto* request = new ProtocolPurchase(true);
        request->setShopItemId(shopItem);
        request->retain();
        EXPECT_EQ(answer(request, Wire().i32(40003).i32(shopItem).i32(1)), 0);
        return request;
    };
    // A food boost: the boost runs, no boost item is held.
    ProtocolPurchase* boost = buyAndUse(20);
    ASSERT_NE(boost->getNoticeGroup(), nullptr);
    EXPECT_EQ(boost->getNoticeGroup()->getNotices()->count(), 1u);
    boost->release();
    boost->release();
    // The boost cost 120 of the 1000 gold, and item 1202 never shows up in the bag.
    EXPECT_EQ(player->getGold(), 880);
    EXPECT_EQ(player->getItemCount(1202), 0);
    ASSERT_NE(player->getBoost(30), nullptr);
    EXPECT_EQ(player->getBoost(30)->getParam(), 250);

    // A militia crate: its militia are told by a notice.
    ProtocolPurchase* crate = buyAndUse(26);
    ASSERT_NE(crate->getNoticeGroup(), nullptr);
    // The cast gives null if the first notice is of another kind, and the check after it stops the
    // test before the notice is used.
    auto* militia = dynamic_cast<NoticeResource*>(crate->getNoticeGroup()->getNotice(0));
    ASSERT_NE(militia, nullptr);
    EXPECT_EQ(militia->getPropertyId(), 800004);
    EXPECT_EQ(militia->getDelta(), 1000);
    crate->release();
    crate->release();
    EXPECT_EQ(player->getItemCount(1313), 0);

    // An experience book raises the hero (1000: past 100 and 300, short of 700 more).
    ProtocolPurchase* book = buyAndUse(16);
    book->release();
    book->release();
    EXPECT_EQ(player->getItemCount(1400), 0);
    // The same book bought plainly costs the same 80 gold but is held, not read.
    EXPECT_EQ(buy(16), 0);
    EXPECT_EQ(player->getItemCount(1400), 1);
    EXPECT_EQ(player->getGold(), 1000 - 120 - 100 - 80 - 80);

    stop();
    start();
    player = logIn(channelLogin("use"));
    ASSERT_NE(player, nullptr);
    // Only the book used at once counts: 1000 points less 100 for level 2 and 300 for level 3
    // leave 600. The one in the bag has added nothing.
    EXPECT_EQ(player->getHero()->getLevel(), 3);
    EXPECT_EQ(player->getHero()->getExp(), 600);
    EXPECT_EQ(player->getItemCount(1400), 1);
    EXPECT_NE(player->getBoost(30), nullptr);
}

// The campaign's "+" buys energy to use at once: the potion's ten points are the player's at
// once, past the most if need be. The troop-size upgrade is not sold: nothing uses it here.
TEST_F(ShopFamilyTest, EnergyIsBoughtToUseAtOnceAndNothingUnusableIsSold)
{
    ASSERT_FALSE(data.failed);
    ASSERT_NE(begin("energy"), nullptr);
    // The energy is set together with its stamp, which takes the server's present time, so that
    // the player logs in with exactly 45 points.
    Player* player = changeStored([this](ServerPlayer& p) {
        p.gold = 100;
        p.campaign.energy = 45;
        p.campaign.energyStamp = serverNow.load();
    });
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->getEnergy(), 45);
    // Each potion adds its full ten points, 45 to 55 to 65, and costs 40 gold, which leaves 20 of
    // the 100.
    for (const int32_t energy : {55, 65}) {
        SCOPED_TRACE(energy);
        auto* request = new ProtocolPurchase(true);
        request->setShopItemId(33);
        EXPECT_EQ(answer(request, Wire().i32(40003).i32(33).i32(1)), 0);
        request->release();
        EXPECT_EQ(player->getEnergy(), energy);
        EXPECT_EQ(player->getItemCount(1314), 0);
    }
    EXPECT_EQ(player->getGold(), 20);
    // An empty change, made only to read the stored player back.
    player = changeStored([](ServerPlayer&) {});
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getEnergy(), 65);

    // Here 33 is a group; the 33 sent above is a shop item. The group has no counts to tell, even
    // after two purchases.
    ASSERT_EQ(queryGroup(33), 0);
    EXPECT_EQ(player->getPurchaseCounts()->count(), 0u);
    EXPECT_EQ(buy(35), 20004);
    EXPECT_EQ(player->getItemCount(1800), 0);
}

TEST_F(ShopFamilyTest, LairAttackTimesCostMoreWithEachPurchaseOfTheDay)
{
    ASSERT_FALSE(data.failed);
    Player* player = begin("lair");
    ASSERT_NE(player, nullptr);
    // The bundle's prices: 0, 10, 20, then 40 for every further one.
    struct Case
    {
        int32_t error;
        int32_t gold;
        int32_t bought;
    };
    // From 100 gold the prices 0, 10, 20 and 40 leave 100, 90, 70 and 30. The fifth would cost 40
    // again, so it is refused with 20013 and both gold and count stay.
    const std::vector<Case> cases = {{0, 100, 1}, {0, 90, 2}, {0, 70, 3}, {0, 30, 4}, {20013, 30, 4}};
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buyLairTimes(), cases[i].error);
        EXPECT_EQ(player->getGold(), cases[i].gold);
        EXPECT_EQ(player->getLairAttackTimesBought(), cases[i].bought);
        // One attack is the player's without buying; each purchase adds one.
        EXPECT_EQ(player->getLairAttackTimes(), 1 + cases[i].bought);
    }
    stop();
    start();
    player = logIn(channelLogin("lair"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getLairAttackTimesBought(), 4);
    EXPECT_EQ(player->getLairAttackTimes(), 5);
    // A clock set back a day keeps the day's purchases at a login too, so the client prices the
    // next one as the server charges it.
    serverNow -= kDay;
    stop();
    start();
    player = logIn(channelLogin("lair"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getLairAttackTimesBought(), 4);
    // Two days on from the day before is one day past the purchases. No login comes between, so
    // the request itself has to start the count afresh: the first one is free again, the gold
    // stays at 30 and the count is 1.
    serverNow += 2 * kDay;
    EXPECT_EQ(buyLairTimes(), 0);
    EXPECT_EQ(player->getGold(), 30);
    EXPECT_EQ(player->getLairAttackTimesBought(), 1);
}

TEST_F(ShopFamilyTest, TheGemMerchantSellsEachOfferOnceAndRefreshesForGold)
{
    ASSERT_FALSE(data.failed);
    Player* player = begin("gems");
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(gemRequest(new ProtocolGemShopQuery(), Wire().i32(40552)), 0);
    ASSERT_EQ(player->getGemShopItems()->count(), 6u);
    EXPECT_EQ(player->getGemMerchantRelation(), 0);
    // The value is the gold the next refresh costs, not a number of refreshes: 10 at first, and 30
    // once 10 and 20 have been paid below.
    EXPECT_EQ(player->getGemShopRefreshCount(), 10);
    std::set<int32_t> firstIds;
    for (unsigned i = 0; i < 6; ++i) {
        GemShopItemData* o = offer(player, i);
        ASSERT_NE(o->getItem(), nullptr);  // a gem of the bundle
        EXPECT_FALSE(o->getPurchased());
        firstIds.insert(o->getId());
    }
    // The same offers come back until they change.
    ASSERT_EQ(gemRequest(new ProtocolGemShopQuery(), Wire().i32(40552)), 0);
    // The set is ordered, so begin() is the lowest id. The check relies on the first offer
    // carrying the lowest id of its set.
    EXPECT_EQ(offer(player, 0)->getId(), *firstIds.begin());

    // Plenty of both, because an offer may be priced in either currency.
    player = changeStored([](ServerPlayer& p) {
        p.gold = 100000;
        p.silver = 1000000;
    });
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(gemRequest(new ProtocolGemShopQuery(), Wire().i32(40552)), 0);
    GemShopItemData* first = offer(player, 0);
    // Held until the release below, whatever the purchase does to the player's list. Item, price
    // and currency are copied out beforehand, as the result is checked against them.
    first->retain();
    const int32_t item = first->getItem()->getId();
    const int64_t price = first->getPrice();
    // Currency 800000 is gold; the check below takes any other for silver.
    const bool inGold = first->getCurrency() == 800000;
    ASSERT_EQ(gemRequest(new ProtocolGemShopPurchase(0), Wire().i32(40553).i32(0)), 0);
    // A bought offer keeps its place in the list and is only marked, so the indexes of the others
    // do not shift.
    EXPECT_TRUE(offer(player, 0)->getPurchased());
    EXPECT_EQ(player->getItemCount(item), 1);
    EXPECT_EQ(player->getGemMerchantRelation(), 1);
    EXPECT_EQ(inGold ? player->getGold() : player->getSilver(), (inGold ? 100000 : 1000000) - price);
    first->release();

    struct Case
    {
        const char* name;
        int32_t index;
        int32_t error;
    };
    // Valid indexes run from 0 to 5, so 6 and -1 are the nearest ones outside. The item count
    // shows that no refusal hands out a second gem.
    for (const Case& c : std::vector<Case>{{"bought before", 0, 20019}, {"past the offers", 6, 20004}, {"before them", -1, 20004}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gemRequest(new ProtocolGemShopPurchase(c.index), Wire().i32(40553).i32(c.index)), c.error);
        EXPECT_EQ(player->getItemCount(item), 1);
    }

    // The last of the six brings a new set.
    for (int32_t i = 1; i < 6; ++i) EXPECT_EQ(gemRequest(new ProtocolGemShopPurchase(i), Wire().i32(40553).i32(i)), 0);
    // The relation grows by one with each purchase: the first and these five.
    EXPECT_EQ(player->getGemMerchantRelation(), 6);
    ASSERT_EQ(player->getGemShopItems()->count(), 6u);
    // The new set must be unbought and share no id with the first, so a merely unmarked old set
    // would fail.
    for (unsigned i = 0; i < 6; ++i) {
        EXPECT_FALSE(offer(player, i)->getPurchased());
        EXPECT_EQ(firstIds.count(offer(player, i)->getId()), 0u);
    }

    // Each refresh of the day costs ten gold more; kept across a restart.
    const int32_t gold = player->getGold();
    ASSERT_EQ(gemRequest(new ProtocolGemShopRefresh(), Wire().i32(40554)), 0);
    ASSERT_EQ(gemRequest(new ProtocolGemShopRefresh(), Wire().i32(40554)), 0);
    EXPECT_EQ(player->getGold(), gold - 10 - 20);
    EXPECT_EQ(player->getGemShopRefreshCount(), 30);
    const int32_t kept = offer(player, 2)->getId();
    // Five gold is less than the 30 due, so the refresh below must be refused and take nothing.
    // The offers and the price have to survive this change of the stored player.
    player = changeStored([](ServerPlayer& p) { p.gold = 5; });
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(gemRequest(new ProtocolGemShopQuery(), Wire().i32(40552)), 0);
    EXPECT_EQ(offer(player, 2)->getId(), kept);
    EXPECT_EQ(player->getGemShopRefreshCount(), 30);
    EXPECT_EQ(gemRequest(new ProtocolGemShopRefresh(), Wire().i32(40554)), 20013);
    EXPECT_EQ(player->getGold(), 5);

    // Six hours on, the merchant brings new offers unasked.
    serverNow += 6LL * 3600 * 1000;
    // The query alone brings the new set; no refresh is asked for or paid.
    ASSERT_EQ(gemRequest(new ProtocolGemShopQuery(), Wire().i32(40552)), 0);
    EXPECT_NE(offer(player, 2)->getId(), kept);
}

// The client's offer of a shop item, which the speed-up request names.
ShopItem* shopItemOf(int32_t groupType, int32_t id)
{
    ShopGroup* group = Shop::sharedShop()->getShopGroup(groupType);
    CCArray* items = group != nullptr ? group->getShopItems() : nullptr;
    // A missing group leaves items null, so that is tested before count() and the search ends in
    // null. The item returned still belongs to the shop and is not for the caller to release.
    for (unsigned i = 0; items != nullptr && i < items->count(); ++i) {
        auto* item = static_cast<ShopItem*>(items->objectAtIndex(i));
        if (item->getId() == id) return item;
    }
    return nullptr;
}

TEST_F(ShopFamilyTest, ASpeedUpItemIsUsedFromTheBagOrBoughtWithGoldAndShortensTheOrder)
{
    ASSERT_FALSE(data.failed);
    ASSERT_NE(begin("speed"), nullptr);
    // Enough for the ten-gold item but not for the one at a hundred.
    Player* player = changeStored([](ServerPlayer& p) { p.gold = 15; });
    ASSERT_NE(player, nullptr);
    // The stronghold's second level takes eight minutes less its first level's 2%.
    auto* levelUp = new ProtocolBuildingLevelUp(player->getBuildingData(0));
    ASSERT_TRUE(exchange(levelUp, Wire().i32(40501).i32(0)));
    ASSERT_NE(levelUp->getOrder(), nullptr);
    PendingOrder* order = levelUp->getOrder();
    // The order is needed after the request that brought it is gone, so it gets a reference of its
    // own, released after the cases.
    order->retain();
    levelUp->release();
    const int32_t id = order->getOrderId();

    struct Case
    {
        const char* name;
        int32_t group;
        int32_t shopItem;
        int32_t error;
        int32_t gold;  // after it
        int64_t left;  // of the order, after it
    };
    // Eight minutes are 480,000 ms; less 2% that makes 470,400, which both refusals leave
    // untouched. The five minutes bought take off 300,000 and leave 170,400.
    const std::vector<Case> cases = {
        {"an hour's item, a hundred gold", 10, 12, 20013, 15, 470400},
        {"chips speed nothing up", 4, 5, 20004, 15, 470400},
        {"five minutes bought for ten gold", 10, 11, 0, 5, 170400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked first, so that a changed bundle fails here and no null offer reaches the
        // request.
        ASSERT_NE(shopItemOf(c.group, c.shopItem), nullptr);
        auto* speedUp = new ProtocolPendingOrderSpeedUp(order, shopItemOf(c.group, c.shopItem));
        EXPECT_EQ(answer(speedUp, Wire().i32(40504).i32(id).i32(c.shopItem)), c.error);
        speedUp->release();
        EXPECT_EQ(player->getGold(), c.gold);
        // A tolerance of two seconds, far below the five minutes the smallest speed-up here takes
        // off, so it cannot hide a wrong result.
        EXPECT_NEAR(static_cast<double>(order->getRemainingTime()), static_cast<double>(c.left), 2000.0);
    }
    EXPECT_EQ(player->getPurchaseCount(11), 1);
    EXPECT_EQ(player->getItemCount(1100), 0);
    order->release();

    // An hour's item held in the bag ends the order without gold; its end is pushed.
    player = changeStored([](ServerPlayer& p) { p.items.add(1101, 2); });
    ASSERT_NE(player, nullptr);
    // The order is looked up again in the new player's list, while its id is still the one noted
    // above.
    auto* speedUp = new ProtocolPendingOrderSpeedUp(static_cast<PendingOrder*>(player->getPendingOrders()->objectAtIndex(0)),
                                                    shopItemOf(10, 12));
    // The same shop item was refused for want of gold before. Now one of the two held is used: the
    // gold stays at 5, and an hour is more than the order has left.
    EXPECT_EQ(answer(speedUp, Wire().i32(40504).i32(id).i32(12)), 0);
    speedUp->release();
    EXPECT_EQ(player->getItemCount(1101), 1);
    EXPECT_EQ(player->getGold(), 5);
    const std::optional<WireBytes> push = client->next();
    ASSERT_TRUE(push.has_value());
    // The push's code follows its first four bytes, highest byte first.
    EXPECT_EQ(readBigEndian32(push->data() + 4), 51002);
    // Read back from the stored player, to show that the server has finished the level and taken
    // just one item.
    player = changeStored([](ServerPlayer&) {});
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getBuildingLevel(0), 2);
    EXPECT_EQ(player->getItemCount(1101), 1);
}

}  // namespace
