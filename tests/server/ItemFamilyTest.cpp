/*
 * Uses items from a player's bag through the client's own request objects and checks the client's
 * player against the expected effects. Each test registers a player, puts items into the stored
 * record with changePlayer and logs in again, since the client learns of the bag from the login.
 * Request 40007 then names an item and a count, and its reply changes the bag, resources and
 * boosts the client holds. Two of the tests go on to look at what the server kept, one after a
 * restart and one in the stored player itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "StoredPlayerTest.h"
#include "core/CCArray.h"
#include "data/EffectData.h"
#include "data/items/ItemCache.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "data/items/ShopItem.h"
#include "model/Hero.h"
#include "model/rewards/RewardResource.h"
#include "model/orders/PendingOrder.h"
#include "protocol/push/ProtocolNotifyHeroExp.h"
#include "protocol/items/ProtocolQueryInventory.h"
#include "protocol/account/ProtocolQueryPlayerStatus.h"
#include "protocol/items/ProtocolUseItem.h"
#include "quests/QuestProgress.h"
#include "service/GameService.h"

namespace {

using ItemFamilyTest = StoredPlayerTest;

// A day in milliseconds, 24 * 3600 * 1000, the unit of the server's clock and of a boost's
// remaining time.
constexpr int64_t kDay = 86400000;

TEST_F(ItemFamilyTest, UsingItemsDoesWhatTheirDataSaysAndTakesThemFromTheBag)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("items"));
    ASSERT_NE(player, nullptr);
    // Copied out as a plain number, because the player is fetched anew by the login that follows
    // the change.
    const int64_t id = player->getPlayerId();
    // 100 gold each; 10000 food; 1000 hero experience; a day of attack +200; a currency; a
    // speed-up, which is used on an order instead.
    changePlayer(id, [](ServerPlayer& p) {
        for (const auto& [item, count] : std::vector<std::pair<int32_t, int64_t>>{
                 {1, 3}, {1310, 1}, {1400, 1}, {1201, 2}, {100, 1}, {1100, 1}})
            p.items.add(item, count);
    });
    player = logIn(channelLogin("items"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getItemCount(1), 3) << "the record carries the bag";

    struct Case
    {
        const char* name;
        int32_t item;
        int32_t count;
        int32_t error;
        int32_t left;  // of the item after it
        // Gold and food are the player's totals after the use, not the change it made.
        int32_t gold;
        int64_t food;
        int32_t rewardProperty;  // of the one reward shown; 0 for none
        int64_t rewardAmount;
    };
    // The rows build on each other and cannot be reordered: bag, gold and food carry over from one
    // to the next. The first uses 2 of the 3 gold items, leaving 1 and adding 200 to the starting
    // 100 gold; the second then asks for 2 with 1 left and gets 20013. Refused rows repeat the
    // totals of the row before. The crate lifts food from 5000 to 15000.
    const std::vector<Case> cases = {
        {"gold, two at once", 1, 2, 0, 1, 300, 5000, 800000, 200},
        {"more than held", 1, 2, 20013, 1, 300, 5000, 0, 0},
        {"none at all", 1, 0, 20004, 1, 300, 5000, 0, 0},
        {"a food crate", 1310, 1, 0, 0, 300, 15000, 800001, 10000},
        {"a currency", 100, 1, 20004, 1, 300, 15000, 0, 0},
        {"a speed-up", 1100, 1, 20004, 1, 300, 15000, 0, 0},
        {"experience", 1400, 1, 0, 0, 300, 15000, 800101, 1000},
        {"two days of boost", 1201, 2, 0, 0, 300, 15000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Item* item = ItemCache::sharedItemCache()->getItem(c.item);
        ASSERT_NE(item, nullptr);
        // The test owns the request until the release at the end of the round, so the error and
        // rewards are read before that.
        auto* use = new ProtocolUseItem(item, c.count);
        EXPECT_TRUE(exchange(use, Wire().i32(40007).i32(c.item).i32(c.count)));
        EXPECT_EQ(errorOf(use), c.error);
        EXPECT_EQ(player->getItemCount(c.item), c.left);
        EXPECT_EQ(player->getGold(), c.gold);
        EXPECT_EQ(player->getFood(), c.food);
        // A mismatch ends the test here, before the first reward of an empty array could be read.
        ASSERT_EQ(use->getRewards()->count(), c.rewardProperty != 0 ? 1u : 0u);
        if (c.rewardProperty != 0) {
            auto* reward = dynamic_cast<RewardResource*>(use->getRewards()->objectAtIndex(0));
            ASSERT_NE(reward, nullptr);
            EXPECT_EQ(reward->getPropertyId(), c.rewardProperty);
            EXPECT_EQ(reward->getAmount(), c.rewardAmount);
        }
        use->release();
    }
    // Sent as raw bytes, since there is no Item to build the request object from. The reply holds
    // the failure result 1 and the code 20004 after its first number.
    EXPECT_EQ(client->exchange(Wire().i32(40007).i32(99999).i32(1).bytes()), Wire().i32(0).i32(1).i32(20004).bytes())
        << "an item the data lacks";

    // The experience's push told the level-up to the open session after its reply.
    std::vector<WireBytes> heard = client->pushes();
    ASSERT_EQ(heard.size(), 1u);
    MIProtocol* told = decodeServerPush(heard[0]);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->getCode(), 51018);
    // Nothing may be left over: the client has to read the push exactly to its end.
    EXPECT_EQ(told->getReceiveBuffer()->getRemaining(), 0);
    EXPECT_TRUE(static_cast<ProtocolNotifyHeroExp*>(told)->isLevelUp());
    told->release();
    EXPECT_EQ(player->getHero()->getLevel(), 3);
    // The 600 left fall short of the 700 that level 4 takes, so the hero stops at level 3.
    EXPECT_EQ(player->getHero()->getExp(), 600);

    // The boost's notice started it on the client.
    EffectData* boost = player->getBoost(21);
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->getParam(), 200);
    // Two one-day items used in one request add up to 172800000 ms.
    EXPECT_EQ(boost->getRemainingTime(), 2 * kDay);

    // 1000 experience took the hero from level 1 past 100 and 300 to level 3 with 600 left,
    // with the points of levels 2 and 3.
    auto* skills = new ProtocolQueryPlayerStatus(2);
    EXPECT_TRUE(exchange(skills, Wire().i32(40008).i32(2)));
    skills->release();
    // 6 in total: 1 held before, 2 for reaching level 2 and 3 for reaching level 3.
    EXPECT_EQ(player->getHero()->getSkillPoints(), 1 + 2 + 3);

    // All of it kept: the bag, the hero and the boost's time left.
    stop();
    // The clock moves on an hour while the server is down. The boost runs on meanwhile, so
    // 172800000 - 3600000 = 169200000 ms must remain after the restart.
    serverNow += 3600000;
    start();
    player = logIn(channelLogin("items"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getHero()->getLevel(), 3);
    EXPECT_EQ(player->getHero()->getExp(), 600);
    EXPECT_EQ(player->getGold(), 300);
    boost = player->getBoost(21);
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->getRemainingTime(), 2 * kDay - 3600000);

    auto* inventory = new ProtocolQueryInventory();
    EXPECT_TRUE(exchange(inventory, Wire().i32(40006)));
    EXPECT_EQ(errorOf(inventory), 0);
    inventory->release();
    for (const auto& [item, count] : std::vector<std::pair<int32_t, int32_t>>{
             {1, 1}, {100, 1}, {1100, 1}, {1310, 0}, {1400, 0}, {1201, 0}}) {
        SCOPED_TRACE(item);
        EXPECT_EQ(player->getItemCount(item), count);
    }
    // After the result come 3 entries, each an item and its count, in ascending order of item.
    // Items used up have no entry, while the currency and the speed-up are still there because
    // their use was refused.
    EXPECT_EQ(client->exchange(Wire().i32(40006).bytes()),
              Wire().i32(0).i32(0).i32(3).i32(1).i32(1).i32(100).i32(1).i32(1100).i32(1).bytes());
}

// What the shop sells for gold is used from the bag as its type says: the wooden chest's goods,
// the essence flask's gear essence, the mystery gem's gem of its level and the book's experience,
// each told by the reply's notices and rewards.
TEST_F(ItemFamilyTest, ChestsFlasksMysteryGemsAndBooksAreUsedFromTheBag)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("goods"));
    ASSERT_NE(player, nullptr);
    changePlayer(player->getPlayerId(), [](ServerPlayer& p) {
        for (const auto& [item, count] :
             std::vector<std::pair<int32_t, int64_t>>{{1300, 1}, {1700, 2}, {2100, 3}, {3900, 3}})
            p.items.add(item, count);
    });
    player = logIn(channelLogin("goods"));
    ASSERT_NE(player, nullptr);
    // Taken after the second login and before the first use, so that the checks below measure just
    // what the items add.
    const int64_t food = player->getFood();
    const int64_t silver = player->getSilver();
    const int64_t ore = player->getOre();
    const int64_t essence = player->getPropertyValue(800012);

    struct Case
    {
        const char* name;
        int32_t item;
        int32_t count;
        // The number of reward entries, not of things gained: three gems of one kind make a single
        // entry.
        unsigned rewards;
    };
    // The chest's three entries are the food, silver and ore checked below. Each row uses up what
    // the bag holds of its item, hence the expected count of 0.
    const std::vector<Case> cases = {
        {"a wooden chest", 1300, 1, 3},
        {"two essence flasks", 1700, 2, 1},
        {"three mystery gems, all of the one level-1 gem", 2100, 3, 1},
        {"three books of leadership", 3900, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* use = new ProtocolUseItem(ItemCache::sharedItemCache()->getItem(c.item), c.count);
        EXPECT_TRUE(exchange(use, Wire().i32(40007).i32(c.item).i32(c.count)));
        EXPECT_EQ(errorOf(use), 0);
        EXPECT_EQ(use->getRewards()->count(), c.rewards);
        EXPECT_EQ(player->getItemCount(c.item), 0);
        use->release();
    }
    EXPECT_EQ(player->getFood(), food + 8000);
    EXPECT_EQ(player->getSilver(), silver + 8000);
    EXPECT_EQ(player->getOre(), ore + 4000);
    EXPECT_EQ(player->getPropertyValue(800012), essence + 2 * 50);
    // The gems drawn from item 2100 arrive in the bag as item 2000, one for each used.
    EXPECT_EQ(player->getItemCount(2000), 3);

    // Kept; the books count towards their quest.
    offline([&](GameService& service) {
        // findPlayerId turns the player's id into the index that player() takes.
        const ServerPlayer& held = service.player(static_cast<size_t>(service.findPlayerId(player->getPlayerId())));
        EXPECT_EQ(held.gear.gearEssence, essence + 100);
        EXPECT_EQ(held.items.count(2000), 3);
        // The tally counts books, not requests: one request for three books raises it by 3.
        EXPECT_EQ(held.quests.tallies.at(QuestProgress::kUseBookOfLeadership), 3);
        // 1500 experience: past 100, 300 and 700 to level 4, with 400 left.
        EXPECT_EQ(held.hero.level, 4);
        EXPECT_EQ(held.hero.exp, 400);
    });
}

// Checks that using the same boost again adds a day to what is left of it, while one that has run
// out starts over with a single day. The strength stays 250 throughout.
TEST_F(ItemFamilyTest, ABoostOfTheSameStrengthLengthensTheRunningOne)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("boosts"));
    ASSERT_NE(player, nullptr);
    changePlayer(player->getPlayerId(), [](ServerPlayer& p) { p.items.add(1202, 3); });
    player = logIn(channelLogin("boosts"));
    ASSERT_NE(player, nullptr);
    Item* item = ItemCache::sharedItemCache()->getItem(1202);
    ASSERT_NE(item, nullptr);

    // Used at once, an hour later, and after it ran out.
    struct Case
    {
        const char* name;
        // Milliseconds that pass between the previous use and this one.
        int64_t later;
        int64_t remaining;
    };
    // An hour into the first day 82800000 ms are left, and the second item makes that 169200000.
    // Three days later that has run out, so the third item gives one day and not a sum.
    const std::vector<Case> cases = {
        {"the first", 0, kDay},
        {"while it runs", 3600000, 2 * kDay - 3600000},
        {"after it ended", 3 * kDay, kDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Time moves by the same step in serverNow and through advanceMillis, so that server and
        // client agree on what is left when the next item is used.
        serverNow += c.later;
        advanceMillis(c.later);
        auto* use = new ProtocolUseItem(item, 1);
        EXPECT_TRUE(exchange(use, Wire().i32(40007).i32(1202).i32(1)));
        EXPECT_EQ(errorOf(use), 0);
        use->release();
        EffectData* boost = player->getBoost(30);
        ASSERT_NE(boost, nullptr);
        EXPECT_EQ(boost->getParam(), 250);
        EXPECT_EQ(boost->getRemainingTime(), c.remaining);
    }
}

}  // namespace
