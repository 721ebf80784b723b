#include <gtest/gtest.h>

#include "SocketServerTest.h"
#include "data/troops/TroopData.h"
#include "model/orders/PendingOrderTroopTrain.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "protocol/troops/HospitalParam.h"
#include "protocol/troops/ProtocolBuildingDeleteTroop.h"
#include "protocol/troops/ProtocolBuildingHealWounded.h"
#include "protocol/troops/ProtocolBuildingTrainTroop.h"

namespace {

using TroopFamilyTest = SocketServerTest;

int32_t countOf(Player* player, int32_t troop)
{
    TroopData* data = player->getTroopData(troop);
    return data != nullptr ? data->getCount() : 0;
}

int32_t woundedOf(Player* player, int32_t troop)
{
    TroopData* data = player->getTroopData(troop);
    return data != nullptr ? data->getWoundedCount() : 0;
}

TEST_F(TroopFamilyTest, TrainingPaysForEveryTroopAndKeepsThemAcrossARestart)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("t"));
    ASSERT_NE(player, nullptr);

    // Swordsmen cost 22 food and 15 silver each; knights are locked before their research; traps
    // past the defence centre's hundred are refused; the apprentices would cost more food than
    // there is.
    struct Case
    {
        const char* name;
        int32_t troop;
        int32_t amount;
        int32_t error;
        int32_t swordsmen;  // held after it
        int64_t food;
    };
    const std::vector<Case> cases = {
        {"swordsmen", 1, 10, 0, 10, 5000 - 220},
        {"more swordsmen", 1, 5, 0, 15, 5000 - 330},
        {"locked knights", 2, 1, 20025, 15, 5000 - 330},
        {"traps past the capacity", 6, 101, 20011, 15, 5000 - 330},
        {"none at all", 1, 0, 20004, 15, 5000 - 330},
        {"no traps at a centre with room", 6, 0, 20004, 15, 5000 - 330},
        {"an unknown troop", 99, 1, 20004, 15, 5000 - 330},
        {"too many apprentices", 3, 1000, 20013, 15, 5000 - 330},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* train = new ProtocolBuildingTrainTroop(c.troop, c.amount);
        EXPECT_TRUE(exchange(train, Wire().i32(40512).i32(c.troop).i32(c.amount)));
        EXPECT_EQ(train->getResult(), c.error == 0 ? 0 : 1);
        if (c.error != 0) {
            EXPECT_EQ(train->getErrorCode(), c.error);
        }
        EXPECT_EQ(train->getOrder(), nullptr);
        train->release();
        EXPECT_EQ(countOf(player, 1), c.swordsmen);
        EXPECT_EQ(player->getFood(), c.food);
    }

    stop();
    start();
    player = logIn(channelLogin("t"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(countOf(player, 1), 15);
    EXPECT_EQ(player->getSilver(), 5000 - 15 * 15);

    // Nobody is wounded: healing some is refused with the true counts, an empty list is fine.
    const std::optional<WireBytes> refused = client->exchange(Wire().i32(40514).i32(1).i32(1).i32(3).bytes());
    ASSERT_TRUE(refused.has_value());
    // The city's starting archers are listed after the swordsmen.
    const Wire held = Wire().i32(2).i32(1).i32(15).i32(0).i32(0).i32(4).i32(20).i32(0).i32(0);
    EXPECT_EQ(*refused, Wire().i32(0).i32(1).i32(20014).i64(0).add(held).bytes());
    const std::optional<WireBytes> nothing = client->exchange(Wire().i32(40514).i32(0).bytes());
    ASSERT_TRUE(nothing.has_value());
    EXPECT_EQ(*nothing, Wire().i32(0).i32(0).i32(0).i64(0).add(held).bytes());

    auto* dismiss = new ProtocolBuildingDeleteTroop(1);
    EXPECT_TRUE(exchange(dismiss, Wire().i32(40513).i32(1)));
    EXPECT_EQ(dismiss->getResult(), 0);
    dismiss->release();
    EXPECT_EQ(countOf(player, 1), 0);
    stop();
    start();
    EXPECT_EQ(countOf(logIn(channelLogin("t")), 1), 0);
}

// A troop trains once it is unlocked: open from the start, or named by the level one of the
// player's researches stands at, as the client's own rule has it. A locked one is refused with
// the code the training popup answers with the academy prompt, and nothing is paid.
TEST_F(TroopFamilyTest, ATroopTrainsOnlyOnceTheResearchHasUnlockedIt)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("unlock"));
    ASSERT_NE(player, nullptr);
    ServerPlayer& stored = service().player(static_cast<size_t>(service().findPlayerId(player->getPlayerId())));
    stored.items.add(700, 5);  // what knights use up

    const struct
    {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> researches;
        int32_t troop;
        int32_t error;
    } cases[] = {
        {"swordsmen, open from the start", {}, 1, 0},
        {"spike traps, open from the start", {}, 6, 0},
        {"rams before any research", {}, 5, 20025},
        {"knights before any research", {}, 2, 20025},
        {"rams after siegecraft", {{104, 1}}, 5, 0},
        {"knights after siegecraft", {{104, 2}}, 2, 20025},
        {"knights after knighthood", {{101, 1}, {102, 1}}, 2, 0},
        {"rams after knighthood alone", {{101, 3}, {102, 3}}, 5, 20025},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stored.researches = c.researches;
        player = logIn(channelLogin("unlock"));
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(TroopCache::sharedTroopCache()->getTroop(c.troop)->isUnlocked(*player), c.error == 0);
        const int64_t food = stored.food;
        const int32_t count = countOf(player, c.troop);
        EXPECT_EQ(send(new ProtocolBuildingTrainTroop(c.troop, 1), Wire().i32(40512).i32(c.troop).i32(1)), c.error);
        if (c.error != 0) {
            EXPECT_EQ(stored.food, food);
            EXPECT_EQ(countOf(player, c.troop), count);
        } else {
            EXPECT_LT(stored.food, food);
        }
    }
}

TEST_F(TroopFamilyTest, TrapsAreBuiltOverTimeOneOrderAtATime)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("traps"));
    ASSERT_NE(player, nullptr);
    auto build = [&](int32_t amount, PendingOrder** started) {
        auto* train = new ProtocolBuildingTrainTroop(6, amount);
        EXPECT_TRUE(exchange(train, Wire().i32(40512).i32(6).i32(amount)));
        const int32_t error = train->getResult() == 0 ? 0 : train->getErrorCode();
        *started = train->getOrder();
        if (*started != nullptr) (*started)->retain();
        train->release();
        return error;
    };
    // Spike traps: 35 food, 35 silver and 20 ore and twenty seconds each.
    PendingOrder* order = nullptr;
    ASSERT_EQ(build(10, &order), 0);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->getType(), 2);
    EXPECT_EQ(order->getDuration(), 200000);
    EXPECT_EQ(static_cast<PendingOrderTroopTrain*>(order)->getNumber(), 10);
    order->release();
    EXPECT_EQ(player->getFood(), 5000 - 350);
    EXPECT_EQ(player->getOre(), 2000 - 200);
    EXPECT_EQ(countOf(player, 6), 0);
    EXPECT_EQ(build(5, &order), 20008);
    EXPECT_EQ(order, nullptr);

    // Its end, pushed to the open session, adds the traps; a restart keeps them.
    expectCompletionAfter(200000);
    if (HasFatalFailure()) return;
    EXPECT_EQ(player->getPendingOrders()->count(), 0u);
    stop();
    start();
    player = logIn(channelLogin("traps"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(countOf(player, 6), 10);
    // The hundred of the capacity counts the traps held.
    EXPECT_EQ(build(91, &order), 20011);
    ASSERT_EQ(build(90, &order), 0);
    order->release();

    // A full centre says so whatever amount is asked, also none or less.
    expectCompletionAfter(90 * 20000);
    if (HasFatalFailure()) return;
    const int64_t food = player->getFood();
    for (int32_t amount : {1, 0, -3}) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(build(amount, &order), 20011);
        EXPECT_EQ(order, nullptr);
    }
    EXPECT_EQ(player->getFood(), food);
}

// Healing takes each healed troop's heal time (swordsmen ten seconds, archers 11.666); until it
// has passed the hospital heals nobody else, and tells the client how long it still takes, as
// does the login record after a restart.
TEST_F(TroopFamilyTest, TheHospitalHealsAgainOnlyOnceItsTroopsHealTimeHasPassed)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("hospital"));
    ASSERT_NE(player, nullptr);
    ServerPlayer& stored = service().player(static_cast<size_t>(service().findPlayerId(player->getPlayerId())));
    stored.troops = {{1, 10, 30}, {4, 20, 12}};
    player = logIn(channelLogin("hospital"));
    ASSERT_NE(player, nullptr);
    const auto heal = [&](std::vector<std::pair<int32_t, int32_t>> asked) {
        CCArray* entries = new CCArray();
        Wire request = Wire().i32(40514).i32(static_cast<int32_t>(asked.size()));
        for (const auto& [troop, amount] : asked) {
            auto* entry = new HospitalParam(TroopCache::sharedTroopCache()->getTroop(troop));
            entry->setAmount(amount);
            entries->addObject(entry);
            entry->release();
            request.i32(troop).i32(amount);
        }
        const int32_t outcome = send(new ProtocolBuildingHealWounded(entries), request);
        entries->release();
        return outcome;
    };
    const int64_t healing = 10 * 10000 + 2 * 11666;

    ASSERT_EQ(heal({{1, 10}, {4, 2}}), 0);
    EXPECT_EQ(player->getHealRemainingTime(), healing);
    EXPECT_EQ(woundedOf(player, 1), 20);
    EXPECT_EQ(woundedOf(player, 4), 10);

    // One millisecond before it ends, a heal is refused with the time left and heals nobody.
    serverNow += healing - 1;
    EXPECT_EQ(heal({{4, 1}}), 20010);
    EXPECT_EQ(player->getHealRemainingTime(), 1);
    EXPECT_EQ(woundedOf(player, 4), 10);
    stop();
    start();
    player = logIn(channelLogin("hospital"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getHealRemainingTime(), 1);
    EXPECT_EQ(heal({{4, 1}}), 20010);

    serverNow += 1;
    EXPECT_EQ(heal({{4, 1}}), 0);
    EXPECT_EQ(woundedOf(player, 4), 9);
    EXPECT_EQ(countOf(player, 4), 23);
    EXPECT_EQ(player->getHealRemainingTime(), 11666);
}

}  // namespace
