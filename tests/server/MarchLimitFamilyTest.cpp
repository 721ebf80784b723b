#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MapServerTest.h"
#include "model/army/TroopArmy.h"
#include "model/mail/Mail.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "protocol/account/ProtocolLairAttackTimesBuys.h"
#include "protocol/alliance/ProtocolAllianceArmyJoin.h"
#include "protocol/army/ProtocolArmyReturn.h"
#include "protocol/army/ProtocolArmyQueryRallyStatus.h"
#include "protocol/items/ProtocolPurchase.h"
#include "protocol/mail/ProtocolQueryMailList.h"
#include "protocol/map/ProtocolMapAttackLair.h"
#include "protocol/map/ProtocolMapAttackLairLevel.h"
#include "protocol/map/ProtocolMapCamp.h"
#include "protocol/map/ProtocolMapLairAutoRun.h"
#include "protocol/map/ProtocolMapScout.h"
#include "protocol/map/ProtocolMapTeleport.h"
#include "protocol/push/ProtocolNotifyOrderChange.h"
#include "service/GameService.h"

namespace {

constexpr int64_t kDay = 24LL * 3600000;

class MarchLimitFamilyTest : public MapServerTest
{
protected:
    ServerPlayer& stored(int64_t id) { return service().player(static_cast<size_t>(service().findPlayerId(id))); }
    // The swordsmen the server holds in the player's city.
    int32_t swordsmenHome(int64_t id)
    {
        for (const ServerPlayer::Troop& troop : stored(id).troops) {
            if (troop.id == 1) return troop.count;
        }
        return 0;
    }

    // A march request read by the reply all march requests share: 0 when it set out, else the
    // error; the march's id and its move time when it set out.
    int32_t march(const Wire& request, ServerSocketClient* via = nullptr, PendingOrderTroopMarch** sent = nullptr)
    {
        auto* reply = new ProtocolMapCamp(nullptr, nullptr);
        EXPECT_TRUE(exchange(reply, request, via));
        const int32_t error = reply->getResult() == 0 ? 0 : reply->getErrorCode();
        if (sent != nullptr) {
            *sent = dynamic_cast<PendingOrderTroopMarch*>(reply->getMarch());
            if (*sent != nullptr) held(*sent)->retain();
        }
        reply->release();
        return error;
    }

    static Wire swordsmen(int32_t count) { return Wire().i32(1).i32(1).i32(count); }

    // A request decoded by the client's message: 0 when it succeeded, else its error.
    int32_t answer(MIProtocol* request, const Wire& bytes)
    {
        EXPECT_TRUE(exchange(request, bytes));
        const int32_t code = request->getResult() == 0 ? 0 : request->getErrorCode();
        request->release();
        return code;
    }
    int32_t teleport(WorldMap* window, int32_t row, int32_t column)
    {
        return answer(new ProtocolMapTeleport(window, row, column),
                      Wire().i32(40616).i32(row).i32(column).i32(window != nullptr ? 1 : 0));
    }
    int32_t buy(int32_t shopItem)
    {
        auto* request = new ProtocolPurchase(false);
        request->setShopItemId(shopItem);
        return answer(request, Wire().i32(40003).i32(shopItem).i32(0));
    }
    int32_t lairFight(int64_t self, int32_t order)
    {
        return answer(new ProtocolMapAttackLairLevel(nullptr, held(TroopArmy::create())),
                      Wire().i32(40612).i32(0).i64(self).i32(order));
    }
    static Wire at(int32_t code, WorldMapItem* cell) { return Wire().i32(code).i32(cell->getRow()).i32(cell->getColumn()); }
};

// A new city has one march out at a time, whatever its kind; one more is refused with the limit's
// error and takes no troops, and a scout pays no ore for it. A boost of the march count lets as
// many more out as the client counts.
TEST_F(MarchLimitFamilyTest, NoMoreMarchesGoOutAtOnceThanTheCityAllows)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("count"));
    ASSERT_NE(player, nullptr);
    const int64_t self = player->getPlayerId();
    EXPECT_EQ(player->getEffectValue(48, 1), 1);
    trainSwordsmen(30);
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    const Targets targets = targetsNear(map, player);
    ASSERT_TRUE(targets.all());
    const auto [site, lair, city, camp, land] = targets;
    const int64_t lord = city->getOwner()->getPlayerId();
    const Wire attackCity = at(40607, city).i64(lord);

    // The one march: a rally on the lord's city, still gathering.
    PendingOrderTroopMarch* rally = nullptr;
    ASSERT_EQ(march(Wire(attackCity).i32(1).add(swordsmen(1)), nullptr, &rally), 0);
    ASSERT_NE(rally, nullptr);
    const int64_t ore = stored(self).ore;
    const struct
    {
        const char* name;
        Wire request;
    } refused[] = {
        {"a harvest", at(40605, site).add(swordsmen(1))},
        {"a camp", at(40609, land).add(swordsmen(1))},
        {"a lair attack", at(40611, lair).add(swordsmen(1))},
        {"a city attack", Wire(attackCity).i32(0).add(swordsmen(1))},
        {"a second rally", Wire(attackCity).i32(1).add(swordsmen(1))},
        {"a camp attack", at(40615, camp).i64(camp->getOwner()->getPlayerId()).add(swordsmen(1))},
        {"a wonder attack", Wire().i32(40614).i32(0).add(swordsmen(1))},
        {"the wonder's garrison", Wire().i32(40610).i64(-1).i32(-1).i32(-1).add(swordsmen(1))},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(march(c.request), 20011);
        EXPECT_EQ(swordsmenHome(self), 29);
        EXPECT_EQ(stored(self).map.marches.size(), 1u);
    }
    // A scout carries no troops, yet it is a march too.
    auto* scout = new ProtocolMapScout(nullptr, 0);
    EXPECT_TRUE(exchange(scout, at(40608, city).i64(lord)));
    EXPECT_EQ(scout->getErrorCode(), 20011);
    scout->release();
    EXPECT_EQ(stored(self).ore, ore);
    EXPECT_EQ(stored(self).map.marches.size(), 1u);

    // An ally with a march of his own out cannot join the rally with another.
    ServerSocketClient second(port());
    Player* ally = logIn(channelRegister("ally"), &second);
    ASSERT_NE(ally, nullptr);
    const int64_t allyId = ally->getPlayerId();
    ASSERT_TRUE(second.exchange(Wire().i32(40512).i32(1).i32(5).bytes()).has_value());
    ASSERT_TRUE(joinOpenAlliance(*client));
    ASSERT_TRUE(joinOpenAlliance(second));
    ASSERT_EQ(march(at(40605, site).add(swordsmen(1)), &second), 0);
    const Wire rallyAt = Wire().i32(0).i64(self).i32(rally->getOrderId());
    openRallySlot(self, rallyAt);
    auto* join = new ProtocolAllianceArmyJoin(nullptr, nullptr);
    EXPECT_TRUE(exchange(join, Wire().i32(40322).add(rallyAt).add(swordsmen(2)), &second));
    EXPECT_EQ(join->getErrorCode(), 20011);
    join->release();
    EXPECT_EQ(swordsmenHome(allyId), 4);
    EXPECT_EQ(stored(allyId).map.marches.size(), 1u);

    // A boost of one march more: the client counts two, and the server lets a second out.
    stored(self).hero.boosts = {{48, 1, serverNow.load() + 3600000}};
    player = logIn(channelLogin("count"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getEffectValue(48, 1), 2);
    EXPECT_EQ(march(at(40605, site).add(swordsmen(1))), 0);
    EXPECT_EQ(march(at(40609, land).add(swordsmen(1))), 20011);
    EXPECT_EQ(swordsmenHome(self), 28);
}

// A march takes no more troops than the troop size the client shows: the base, the barracks and
// the noble title, times the troop-size boost, less a captive hero's share. One more than that is
// refused with the limit's error and takes nothing; that many set out.
TEST_F(MarchLimitFamilyTest, NoMarchTakesMoreTroopsThanTheTroopSize)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("size"));
    ASSERT_NE(player, nullptr);
    const int64_t self = player->getPlayerId();
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    WorldMapItem* site = nearest(map, 1, player->getCityY(), player->getCityX());
    ASSERT_NE(site, nullptr);
    const std::vector<std::pair<int32_t, int32_t>> buildings = stored(self).buildings;

    const struct
    {
        const char* name;
        std::function<void(ServerPlayer&)> make;
        int32_t size;  // as the client reckons it
    } cases[] = {
        {"a new city", [](ServerPlayer&) {}, 300},
        {"the barracks at level 2",
         [](ServerPlayer& p) {
             for (auto& [building, level] : p.buildings) {
                 if (building == 9) level = 2;
             }
         },
         450},
        {"a troop size boost", [&](ServerPlayer& p) { p.hero.boosts = {{28, 100, serverNow.load() + 3600000}}; }, 330},
        {"a boost run out", [&](ServerPlayer& p) { p.hero.boosts = {{28, 100, serverNow.load()}}; }, 300},
        {"the hero held captive",
         [&](ServerPlayer& p) {
             p.hero.captorId = 424242;
             p.hero.capturedAt = serverNow.load();
         },
         240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerPlayer& city = stored(self);
        city.buildings = buildings;
        city.hero.boosts.clear();
        city.hero.captorId = -1;
        city.map.marches.clear();
        city.troops = {{1, 5000, 0}};
        c.make(city);
        player = logIn(channelLogin("size"));
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->getTroopSize(), c.size);
        const Wire harvest = at(40605, site);
        EXPECT_EQ(march(Wire(harvest).add(swordsmen(5000))), 20011);
        EXPECT_EQ(march(Wire(harvest).add(swordsmen(c.size + 1))), 20011);
        // Rows of one kind split: the march's whole counts.
        EXPECT_EQ(march(Wire(harvest).i32(2).i32(1).i32(c.size).i32(1).i32(1)), 20011);
        EXPECT_EQ(swordsmenHome(self), 5000);
        EXPECT_TRUE(stored(self).map.marches.empty());
        EXPECT_EQ(march(Wire(harvest).add(swordsmen(c.size))), 0);
        EXPECT_EQ(swordsmenHome(self), 5000 - c.size);
    }
}

// A rally takes no more troops than its leader's hall of war allows (the offensive rally size)
// and no more armies than it has open slots. A War Horn bought with gold unlocks a slot; a join
// past either limit is refused with the limit's error and takes no troops, and one past the size
// is told by the "rally full" mail among the letters, naming the leader.
TEST_F(MarchLimitFamilyTest, NoRallyTakesMoreTroopsOrArmiesThanItsLeaderAllows)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* leader = logIn(channelRegister("leader"));
    ASSERT_NE(leader, nullptr);
    const int64_t leaderId = leader->getPlayerId();
    const std::string leaderName = leader->getName()->getCString();
    trainSwordsmen(3);
    WorldMap* map = window(leader->getCityY(), leader->getCityX());
    ASSERT_NE(map, nullptr);
    const Targets targets = targetsNear(map, leader);
    ASSERT_NE(targets.city, nullptr);
    const int64_t lord = targets.city->getOwner()->getPlayerId();
    PendingOrderTroopMarch* rally = nullptr;
    ASSERT_EQ(march(at(40607, targets.city).i64(lord).i32(1).add(swordsmen(3)), nullptr, &rally), 0);
    ASSERT_NE(rally, nullptr);
    const Wire rallyAt = Wire().i32(0).i64(leaderId).i32(rally->getOrderId());

    // Two allies, each with troops enough to fill the rally alone.
    ServerSocketClient first(port());
    ServerSocketClient second(port());
    std::vector<int64_t> ally;
    std::vector<std::string> names;
    for (auto [name, via] : {std::pair{"first", &first}, std::pair{"second", &second}}) {
        Player* player = logIn(channelRegister(name), via);
        ASSERT_NE(player, nullptr);
        ally.push_back(player->getPlayerId());
        names.push_back(player->getName()->getCString());
        ASSERT_TRUE(joinOpenAlliance(*via));
        stored(ally.back()).troops = {{1, 2000, 0}};
        allowLargerMarches(ally.back(), 5);
    }
    ASSERT_TRUE(joinOpenAlliance(*client));
    const auto reply = [](const std::optional<WireBytes>& bytes) {
        return bytes && bytes->size() >= 4 ? std::vector<uint8_t>(bytes->begin() + 4, bytes->end()) : std::vector<uint8_t>{};
    };

    // The first buys a War Horn with gold (the shop's offer 27) and unlocks a slot for himself.
    stored(ally[0]).gold = 1000;
    auto* purchase = new ProtocolPurchase(false);
    purchase->setShopItemId(27);
    EXPECT_TRUE(exchange(purchase, Wire().i32(40003).i32(27).i32(0), &first));
    EXPECT_EQ(purchase->getResult(), 0);
    purchase->release();
    EXPECT_EQ(stored(ally[0]).gold, 750);
    EXPECT_EQ(stored(ally[0]).items.count(3000), 1);
    EXPECT_EQ(reply(first.exchange(Wire().i32(40321).add(rallyAt).i32(0).i32(1).bytes())),
              Wire().i32(0).i32(3000).i32(0).i32(1).str(names[0]).i64(ally[0]).i32(0).bytes());

    // His slot is not the second's, and no other is open.
    EXPECT_EQ(march(Wire().i32(40322).add(rallyAt).add(swordsmen(1)), &second), 20011);
    // One more than the rally's room left.
    EXPECT_EQ(march(Wire().i32(40322).add(rallyAt).add(swordsmen(998)), &first), 20011);
    EXPECT_EQ(swordsmenHome(ally[0]), 2000);
    EXPECT_TRUE(stored(ally[0]).map.marches.empty());
    // As much as it takes: the rally is full.
    EXPECT_EQ(march(Wire().i32(40322).add(rallyAt).add(swordsmen(997)), &first), 0);
    EXPECT_EQ(swordsmenHome(ally[0]), 2000 - 997);
    openRallySlot(ally[1], rallyAt, &second, 1);
    EXPECT_EQ(march(Wire().i32(40322).add(rallyAt).add(swordsmen(1)), &second), 20011);
    EXPECT_EQ(swordsmenHome(ally[1]), 2000);

    // Only a join past the size is mailed, and as a letter, not a report.
    const auto rallyFull = [&](ServerSocketClient& via, int32_t box) {
        auto* mails = new ProtocolQueryMailList(box, 1, -1);
        EXPECT_TRUE(exchange(mails, Wire().i32(40201).i32(box).i64(-1), &via));
        int32_t found = 0;
        for (unsigned int i = 0; mails->getMails() != nullptr && i < mails->getMails()->count(); ++i)
            found += static_cast<Mail*>(mails->getMails()->objectAtIndex(i))->getMailType() == 21 ? 1 : 0;
        mails->release();
        return found;
    };
    EXPECT_EQ(rallyFull(first, 0), 1);
    EXPECT_EQ(rallyFull(first, 1), 0);
    EXPECT_EQ(rallyFull(second, 0), 1);
    ASSERT_FALSE(stored(ally[0]).mailBox.mails.empty());
    EXPECT_EQ(stored(ally[0]).mailBox.mails.back().content, leaderName);

    auto* queue = new ProtocolArmyQueryRallyStatus(nullptr);
    EXPECT_TRUE(exchange(queue, Wire().i32(40654).add(rallyAt)));
    EXPECT_EQ(queue->getRallySize(), 1000);
    EXPECT_EQ(queue->getRallySizeMax(), 1000);
    queue->release();
}

// A March Horn blown on the way out quickens the rest of the way there; the way home takes as
// long as the army's own pace makes it.
TEST_F(MarchLimitFamilyTest, AMarchHornOnTheWayOutLeavesTheWayHomeAtTheArmysPace)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("homeward"));
    ASSERT_NE(player, nullptr);
    trainSwordsmen(10);
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    WorldMapItem* site = nearest(map, 1, player->getCityY() + 6, player->getCityX() + 6);
    ASSERT_NE(site, nullptr);
    PendingOrderTroopMarch* sent = nullptr;
    ASSERT_EQ(march(at(40605, site).add(swordsmen(10)), nullptr, &sent), 0);
    ASSERT_NE(sent, nullptr);
    const int32_t id = sent->getOrderId();
    const int64_t move = sent->getMoveDuration();
    ASSERT_GT(move, 5000);

    // One second before it gets there, a horn bought with gold (shop item 24).
    EXPECT_TRUE(runClock(move - 1000).empty());
    const std::optional<WireBytes> horn = client->exchange(Wire().i32(40504).i32(id).i32(24).bytes());
    ASSERT_TRUE(horn.has_value());
    ASSERT_GE(horn->size(), 8u);
    ASSERT_EQ(readBigEndian32(horn->data() + 4), 0);
    // The other sessions are told the quickened march.
    if (client->pushes().empty()) {
        ASSERT_TRUE(client->next().has_value());
    }
    client->pushes().clear();
    const int64_t left = 1000 * 1000 / 1250;

    std::vector<WireBytes> pushes = runClock(left);
    ASSERT_EQ(pushes.size(), 1u);
    MIProtocol* change = decodeServerPush(pushes[0]);
    ASSERT_NE(change, nullptr);
    auto* arrived = dynamic_cast<PendingOrderTroopMarch*>(static_cast<ProtocolNotifyOrderChange*>(change)->getOrder());
    ASSERT_NE(arrived, nullptr);
    EXPECT_EQ(arrived->getStage(), 2);
    EXPECT_EQ(arrived->getMoveDuration(), move * 1000 / 1250);
    EXPECT_EQ(arrived->getReturnDuration(), move);
    const int64_t stay = arrived->getStayDuration();
    change->release();

    // Home when the whole way back is walked, not a fifth of it sooner.
    EXPECT_TRUE(runClock(stay + move - 1).empty());
    pushes = runClock(1);
    ASSERT_EQ(pushes.size(), 1u);
    MIProtocol* complete = decodeServerPush(pushes[0]);
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->getCode(), 51002);
    complete->release();
}

// A teleport spends one of its items, bought in the shop as the not-enough prompt offers: the city
// teleport for a chosen place, the random one for row and column -1. Without the item it is
// refused with the not-enough error, with an army out with the troops-marching error, onto taken
// land with the land's; none of those spends anything. The reply tells what is left.
TEST_F(MarchLimitFamilyTest, ATeleportSpendsItsItemAndWaitsForTheArmiesToComeHome)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("teleport"));
    ASSERT_NE(player, nullptr);
    const int64_t self = player->getPlayerId();
    const int32_t home = player->getCityY();
    const int32_t homeColumn = player->getCityX();
    stored(self).gold = 1000;
    trainSwordsmen(5);
    WorldMap* map = window(home, homeColumn);
    ASSERT_NE(map, nullptr);
    WorldMapItem* siteItem = nearest(map, 1, home, homeColumn);
    WorldMapItem* landItem = nearest(map, -1, home + 3, homeColumn + 3);
    ASSERT_TRUE(siteItem != nullptr && landItem != nullptr);
    // Places, not cells: a refilled window holds new ones.
    const std::pair<int32_t, int32_t> site{siteItem->getRow(), siteItem->getColumn()};
    const std::pair<int32_t, int32_t> land{landItem->getRow(), landItem->getColumn()};
    const auto stayedHome = [&] { return stored(self).cityRow == home && stored(self).cityColumn == homeColumn; };

    EXPECT_EQ(teleport(map, land.first, land.second), 20013);
    EXPECT_EQ(teleport(nullptr, -1, -1), 20013);
    EXPECT_TRUE(stayedHome());

    // The random teleport (shop item 13) and the city teleport (14).
    EXPECT_EQ(buy(13), 0);
    EXPECT_EQ(buy(14), 0);
    EXPECT_EQ(player->getGold(), 400);
    EXPECT_EQ(player->getItemCount(1000), 1);
    EXPECT_EQ(player->getItemCount(1050), 1);

    // An army out keeps the city where it is until it is home.
    PendingOrderTroopMarch* harvest = nullptr;
    ASSERT_EQ(march(Wire().i32(40605).i32(site.first).i32(site.second).add(swordsmen(1)), nullptr, &harvest), 0);
    EXPECT_EQ(teleport(map, land.first, land.second), 20010);
    EXPECT_EQ(teleport(nullptr, -1, -1), 20010);
    runClock(kDay);
    ASSERT_TRUE(stored(self).map.marches.empty());
    EXPECT_EQ(teleport(map, site.first, site.second), 20008);
    EXPECT_TRUE(stayedHome());
    EXPECT_EQ(stored(self).items.count(1000), 1);
    EXPECT_EQ(stored(self).items.count(1050), 1);

    // The empty land's popup: the city teleport, the window refilled around the new place.
    EXPECT_EQ(teleport(map, land.first, land.second), 0);
    EXPECT_EQ(player->getItemCount(1050), 0);
    EXPECT_EQ(player->getItemCount(1000), 1);
    EXPECT_EQ(player->getCityY(), land.first);
    EXPECT_EQ(player->getCityX(), land.second);
    EXPECT_EQ(map->getItem(land.first, land.second)->getType(), 0);
    EXPECT_EQ(teleport(map, land.first + 1, land.second), 20013);

    // The inventory's random teleport, sent while the map is not showing.
    EXPECT_EQ(teleport(nullptr, -1, -1), 0);
    EXPECT_EQ(player->getItemCount(1000), 0);
    EXPECT_FALSE(player->getCityY() == land.first && player->getCityX() == land.second);
    EXPECT_EQ(stored(self).cityRow, player->getCityY());
    EXPECT_EQ(teleport(nullptr, -1, -1), 20013);
}

// Each lair fight spends one of the player's lair attacks: one a day comes free, a later day gives
// it back (a day set back does not), and each bought one adds one at the day's next price. With
// none left no army sets out for a lair and no fight is dealt: the client reads the not-enough
// error and shows none left.
TEST_F(MarchLimitFamilyTest, LairFightsSpendTheDaysLairAttacks)
{
    ASSERT_FALSE(data.failed);
    // Days into the clock, so that one set back is still a day of it.
    serverNow += 3 * kDay;
    start();
    Player* player = logIn(channelRegister("lairs"));
    ASSERT_NE(player, nullptr);
    const int64_t self = player->getPlayerId();
    EXPECT_EQ(player->getLairAttackTimes(), 1);
    allowMoreMarches(self, 2);
    trainSwordsmen(60);
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    WorldMapItem* lair = nearest(map, 2, player->getCityY(), player->getCityX());
    ASSERT_NE(lair, nullptr);
    const Wire toLair = at(40611, lair).add(swordsmen(10));
    const auto attackLair = [&] { return answer(new ProtocolMapAttackLair(nullptr, troops(1, 10)), toLair); };
    const auto buyOne = [&] { return answer(new ProtocolLairAttackTimesBuys(), Wire().i32(40015)); };

    // Two armies go while an attack is left; the first fight takes it, dealt again it takes no more.
    PendingOrderTroopMarch* first = nullptr;
    PendingOrderTroopMarch* second = nullptr;
    ASSERT_EQ(march(toLair, nullptr, &first), 0);
    ASSERT_EQ(march(toLair, nullptr, &second), 0);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    runClock(std::max(first->getMoveDuration(), second->getMoveDuration()));
    EXPECT_EQ(lairFight(self, first->getOrderId()), 0);
    EXPECT_EQ(player->getLairAttackTimes(), 0);
    EXPECT_EQ(lairFight(self, first->getOrderId()), 0);
    player->setLairAttackTimes(3);
    EXPECT_EQ(lairFight(self, second->getOrderId()), 20013);
    EXPECT_EQ(player->getLairAttackTimes(), 0);
    EXPECT_EQ(answer(new ProtocolMapLairAutoRun(held(TroopArmy::create())),
                     Wire().i32(40617).i32(0).i64(self).i32(second->getOrderId())),
              20013);
    player->setLairAttackTimes(3);
    EXPECT_EQ(attackLair(), 20013);
    EXPECT_EQ(player->getLairAttackTimes(), 0);
    EXPECT_EQ(swordsmenHome(self), 40);

    // Bought, at the day's first price (nothing), the waiting army fights.
    EXPECT_EQ(buyOne(), 0);
    EXPECT_EQ(player->getLairAttackTimes(), 1);
    EXPECT_EQ(player->getLairAttackTimesBought(), 1);
    EXPECT_EQ(player->getGold(), 100);
    EXPECT_EQ(lairFight(self, second->getOrderId()), 0);
    EXPECT_EQ(player->getLairAttackTimes(), 0);

    // A day set back gives nothing back; the next day gives the free one, and a purchase adds to it.
    serverNow -= kDay;
    EXPECT_EQ(attackLair(), 20013);
    serverNow += 2 * kDay;
    player = logIn(channelLogin("lairs"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getLairAttackTimes(), 1);
    EXPECT_EQ(buyOne(), 0);
    EXPECT_EQ(buyOne(), 0);
    EXPECT_EQ(player->getLairAttackTimes(), 3);
    EXPECT_EQ(player->getGold(), 90);
    EXPECT_EQ(attackLair(), 0);
    stop();
    start();
    player = logIn(channelLogin("lairs"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getLairAttackTimes(), 3);
}

// The army badge counts the armies out: each march's reply raises it, and the push of a march's
// return lowers it, a camp called back as one that stayed its time, so that the client's badge
// falls without a new login.
TEST_F(MarchLimitFamilyTest, TheArmyBadgeFallsAsEachArmyComesHome)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("badge"));
    ASSERT_NE(player, nullptr);
    const int64_t self = player->getPlayerId();
    allowMoreMarches(self, 1);
    trainSwordsmen(10);
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    WorldMapItem* near = nearest(map, -1, player->getCityY() + 2, player->getCityX() + 2);
    WorldMapItem* far = nearest(map, -1, player->getCityY() - 2, player->getCityX() - 2);
    ASSERT_TRUE(near != nullptr && far != nullptr && near != far);
    PendingOrderTroopMarch* recalled = nullptr;
    PendingOrderTroopMarch* staying = nullptr;
    ASSERT_EQ(march(at(40609, near).add(swordsmen(1)), nullptr, &recalled), 0);
    EXPECT_EQ(player->getArmyBadgeCount(), 1);
    ASSERT_EQ(march(at(40609, far).add(swordsmen(1)), nullptr, &staying), 0);
    EXPECT_EQ(player->getArmyBadgeCount(), 2);
    const int64_t move = std::max(recalled->getMoveDuration(), staying->getMoveDuration());

    // How many returns the pushes told, the client having read each whole.
    const auto returns = [&](const std::vector<WireBytes>& pushes) {
        int count = 0;
        for (const WireBytes& push : pushes) {
            MIProtocol* told = decodeServerPush(push);
            if (told == nullptr) continue;
            EXPECT_EQ(told->getReceiveBuffer()->getRemaining(), 0);
            if (told->getCode() == 51002) ++count;
            told->release();
        }
        return count;
    };
    EXPECT_EQ(returns(runClock(move)), 0);
    const std::optional<WireBytes> back =
        client->exchange(Wire().i32(40653).i32(1).i32(near->getRow()).i32(near->getColumn()).bytes());
    ASSERT_TRUE(back.has_value() && back->size() >= 8);
    ASSERT_EQ(readBigEndian32(back->data() + 4), 0);
    EXPECT_EQ(player->getArmyBadgeCount(), 2);
    EXPECT_EQ(returns(runClock(move)), 1);
    EXPECT_EQ(player->getArmyBadgeCount(), 1);
    EXPECT_EQ(returns(runClock(kDay)), 1);
    EXPECT_EQ(player->getArmyBadgeCount(), 0);
    EXPECT_TRUE(stored(self).map.marches.empty());
}

// A withdraw of an army on its way out turns it home from where it is: it walks back as long as
// it has walked out, arrives nowhere, fights nobody and reports nothing, and the changed march is
// pushed. A rally still gathering has not left: it is home at once. Asked again while it walks
// home, the withdraw succeeds and changes nothing.
TEST_F(MarchLimitFamilyTest, AWithdrawnArmyOnItsWayOutTurnsHomeFromWhereItIs)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("turn"));
    ASSERT_NE(player, nullptr);
    const int64_t self = player->getPlayerId();
    trainSwordsmen(30);
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    const Targets targets = targetsNear(map, player);
    ASSERT_TRUE(targets.all());
    const auto [site, lair, city, camp, land] = targets;
    const Wire attackCity = at(40607, city).i64(city->getOwner()->getPlayerId());

    const struct
    {
        const char* name;
        Wire request;
    } cases[] = {
        {"a camp", at(40609, land).add(swordsmen(5))},
        {"an attack on a camp", at(40615, camp).i64(camp->getOwner()->getPlayerId()).add(swordsmen(5))},
        {"a harvest", at(40605, site).add(swordsmen(5))},
        {"a rally still gathering", Wire(attackCity).i32(1).add(swordsmen(5))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t mails = stored(self).mailBox.mails.size();
        PendingOrderTroopMarch* sent = nullptr;
        ASSERT_EQ(march(c.request, nullptr, &sent), 0);
        ASSERT_NE(sent, nullptr);
        ASSERT_EQ(swordsmenHome(self), 25);
        const int64_t rally = sent->getRallyDuration();
        const int64_t walked = rally > 0 ? 0 : sent->getMoveDuration() / 2;
        ASSERT_GT(sent->getMoveDuration(), 1);
        runClock(walked);
        const Wire withdraw = Wire().i32(40653).i32(0).i64(self).i32(sent->getOrderId());

        // The pushes of a pass of the clock, read by the client: the changes of this march, and
        // how many armies came home.
        std::vector<PendingOrderTroopMarch*> told;
        int homecomings = 0;
        const auto read = [&](const std::vector<WireBytes>& pushes) {
            for (const WireBytes& push : pushes) {
                MIProtocol* decoded = decodeServerPush(push);
                if (decoded == nullptr) continue;
                held(decoded);
                homecomings += decoded->getCode() == 51002 ? 1 : 0;
                auto* change = dynamic_cast<ProtocolNotifyOrderChange*>(decoded);
                if (change != nullptr && change->getOrder() != nullptr &&
                    change->getOrder()->getOrderId() == sent->getOrderId())
                    told.push_back(dynamic_cast<PendingOrderTroopMarch*>(change->getOrder()));
            }
        };

        ASSERT_EQ(answer(new ProtocolArmyReturn(held(TroopArmy::create())), withdraw), 0);
        read(runClock(0));
        ASSERT_EQ(told.size(), 1u);
        ASSERT_NE(told[0], nullptr);
        EXPECT_EQ(told[0]->getStage(), 2);
        EXPECT_EQ(told[0]->getMoveDuration(), walked);
        EXPECT_EQ(told[0]->getStayDuration(), 0);
        EXPECT_EQ(told[0]->getReturnDuration(), walked);
        EXPECT_EQ(told[0]->getDuration(), 2 * walked);
        // It turns on the way it walked, between the city and its target.
        const auto between = [](int32_t at, int32_t from, int32_t to) {
            return std::min(from, to) <= at && at <= std::max(from, to);
        };
        EXPECT_TRUE(between(told[0]->getTargetY(), sent->getSourceY(), sent->getTargetY()));
        EXPECT_TRUE(between(told[0]->getTargetX(), sent->getSourceX(), sent->getTargetX()));

        if (walked > 0) {
            EXPECT_EQ(homecomings, 0);
            // On its way home already: nothing changes.
            ASSERT_EQ(stored(self).map.marches.size(), 1u);
            const ServerMapPlayer::March turned = stored(self).map.marches.back();
            ASSERT_EQ(answer(new ProtocolArmyReturn(held(TroopArmy::create())), withdraw), 0);
            EXPECT_TRUE(stored(self).map.marches.back() == turned);
            read(runClock(walked - 1));
            EXPECT_EQ(told.size(), 1u);
            EXPECT_EQ(homecomings, 0);
            read(runClock(1));
        }
        EXPECT_EQ(homecomings, 1);
        EXPECT_TRUE(stored(self).map.marches.empty());
        EXPECT_EQ(swordsmenHome(self), 30);
        EXPECT_EQ(stored(self).mailBox.mails.size(), mails);
    }
}

}  // namespace
