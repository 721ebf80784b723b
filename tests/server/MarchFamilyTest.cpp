/*
 * Checks the marches of the world map from the request to the homecoming: harvests, camps,
 * attacks, rallies, scouts, recalls and speed-ups. A test usually registers a player, gives him
 * troops by training or by writing to the server's stored record, picks a target from a map window
 * and sends the request bytes, then moves the server's clock with runClock. The pushes that fall
 * due are decoded by the client, and decoding also updates the client's player, so troop counts
 * are read only after that. Changes written straight into the stored record reach the client at
 * its next login, which is why several tests log in again. Times are in milliseconds, and move
 * durations are copied out of a march before the protocol that brought it is released.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "MapServerTest.h"
#include "army/ServerMarches.h"
#include "core/CCString.h"
#include "data/city/WonderParam.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "data/items/ShopItem.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopData.h"
#include "model/army/TroopArmy.h"
#include "model/army/TroopArmySlot.h"
#include "model/army/TroopMarchUnit.h"
#include "model/map/WorldMapItemCamp.h"
#include "model/map/WorldMapItemCity.h"
#include "model/map/WorldMapItemLair.h"
#include "model/map/WorldMapItemResource.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "protocol/alliance/ProtocolAllianceArmyJoin.h"
#include "protocol/alliance/ProtocolAllianceUnlockRallySlot.h"
#include "protocol/army/ProtocolArmyQueryDetail.h"
#include "protocol/army/ProtocolArmyQueryList.h"
#include "protocol/army/ProtocolArmyQueryRallyStatus.h"
#include "protocol/army/ProtocolArmyReturn.h"
#include "protocol/map/ProtocolMapCamp.h"
#include "protocol/map/ProtocolMapHarvest.h"
#include "protocol/map/ProtocolMapLairAutoRun.h"
#include "protocol/map/ProtocolMapScout.h"
#include "protocol/orders/ProtocolPendingOrderSpeedUp.h"
#include "protocol/push/ProtocolNotifyOrderChange.h"
#include "protocol/push/ProtocolNotifyOrderComplete.h"
#include "protocol/troops/HospitalParam.h"
#include "protocol/troops/ProtocolBuildingHealWounded.h"

namespace {

using MarchFamilyTest = MapServerTest;

// An unknown property gives -1 both before and after a harvest, so a check that the stock grew by
// a positive load fails instead of passing by accident.
int64_t stockOf(Player* player, int32_t property)
{
    switch (property) {
        case 800001: return player->getFood();
        case 800002: return player->getSilver();
        case 800003: return player->getOre();
        default: return -1;
    }
}

// A push decoded by the client, which must read it whole; null when it is not of the code.
MIProtocol* decodedPush(const WireBytes& payload, int32_t code)
{
    // The caller owns the returned push and must release it. A payload that cannot be decoded
    // gives null without a recorded failure, so callers that need the push assert on it.
    MIProtocol* push = decodeServerPush(payload);
    if (push == nullptr) return nullptr;
    // Leftover bytes mean that client and server disagree about the layout, which counts as a
    // failure even when the code is right. The message is written before the release because it
    // still reads from the push.
    if (push->getCode() != code || push->getReceiveBuffer()->getRemaining() != 0) {
        ADD_FAILURE() << "push " << push->getCode() << " with " << push->getReceiveBuffer()->getRemaining() << " bytes left";
        push->release();
        return nullptr;
    }
    return push;
}

// The layout is the number of rows, then a troop and a count for each row. Two rows are written
// out by hand in the tests, such as 2, 1, 5, 4, 5 for five of troop 1 and five of troop 4.
Wire oneRow(int32_t troop, int32_t count)
{
    return Wire().i32(1).i32(troop).i32(count);
}

// A city just made has a few archers and no more: enough for a first march before the barracks
// have trained anyone, and a march of more than that is refused.
TEST_F(MarchFamilyTest, ANewCitysGarrisonGoesOutOnAHarvestUntrained)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("g"));
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->getTroopData(4), nullptr);
    EXPECT_EQ(player->getTroopData(4)->getCount(), 20);
    // The client may hold no entry at all for a troop the player never had, so a missing entry
    // counts as none.
    EXPECT_EQ(player->getTroopData(1) != nullptr ? player->getTroopData(1)->getCount() : 0, 0);
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    auto* site = nearest<WorldMapItemResource>(map, 1, player->getCityY(), player->getCityX());
    ASSERT_NE(site, nullptr);

    // One archer more than the twenty at home. The full twenty are sent right after, which works
    // only if this refusal took nobody.
    auto* tooMany = new ProtocolMapHarvest(site, troops(4, 21));
    EXPECT_TRUE(exchange(tooMany, Wire().i32(40605).i32(site->getRow()).i32(site->getColumn()).add(oneRow(4, 21))));
    EXPECT_NE(tooMany->getResult(), 0);
    tooMany->release();
    auto* harvest = new ProtocolMapHarvest(site, troops(4, 20));
    EXPECT_TRUE(exchange(harvest, Wire().i32(40605).i32(site->getRow()).i32(site->getColumn()).add(oneRow(4, 20))));
    EXPECT_EQ(harvest->getResult(), 0);
    harvest->release();
    // Troops on a march move from the count at home to the other count; they do not leave the
    // player's data.
    EXPECT_EQ(player->getTroopData(4)->getCount(), 0);
    EXPECT_EQ(player->getTroopData(4)->getOtherCount(), 20);
}

// Follows one harvest through its whole life: setting out, arriving, gathering, walking back and
// unloading, with the clock stopped just before and exactly on the arrival.
TEST_F(MarchFamilyTest, AHarvestWalksOutGathersAndBringsItsTroopsAndLoadHome)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("h"));
    ASSERT_NE(player, nullptr);
    trainSwordsmen(50);
    const int32_t row = player->getCityY();
    const int32_t column = player->getCityX();
    WorldMap* map = window(row, column);
    ASSERT_NE(map, nullptr);
    auto* site = nearest<WorldMapItemResource>(map, 1, row, column);
    ASSERT_NE(site, nullptr);
    const int64_t amount = site->getAmount();
    const int32_t property = site->getPropertyId();

    auto* harvest = new ProtocolMapHarvest(site, troops(1, 20));
    EXPECT_TRUE(exchange(harvest, Wire().i32(40605).i32(site->getRow()).i32(site->getColumn()).add(oneRow(1, 20))));
    ASSERT_EQ(harvest->getResult(), 0);
    auto* march = dynamic_cast<PendingOrderTroopMarch*>(harvest->getMarch());
    ASSERT_NE(march, nullptr);
    // Kind 0 is a harvest, and stage 1 is the walk out.
    EXPECT_EQ(march->getMarchKind(), 0);
    EXPECT_EQ(march->getStage(), 1);
    EXPECT_EQ(march->getTargetY(), site->getRow());
    EXPECT_EQ(march->getTargetX(), site->getColumn());
    EXPECT_EQ(march->getOwner()->getPlayerId(), player->getPlayerId());
    const int64_t move = march->getMoveDuration();
    EXPECT_GE(move, 3000);
    harvest->release();
    EXPECT_EQ(player->getTroopData(1)->getCount(), 30);
    EXPECT_EQ(player->getTroopData(1)->getOtherCount(), 20);
    EXPECT_EQ(player->getArmyBadgeCount(), 1);
    WorldMap* walking = window(row, column);
    ASSERT_NE(walking, nullptr);
    // The window carries marches as well as cells, so the army must be visible while it walks and
    // gone from the window once it is home.
    EXPECT_EQ(walking->getMarches()->count(), 1u);

    // Nothing happens before it arrives; then the order changes to tell the stay and the load.
    EXPECT_TRUE(runClock(move - 1).empty());
    std::vector<WireBytes> pushes = runClock(1);
    ASSERT_EQ(pushes.size(), 1u);
    MIProtocol* change = decodedPush(pushes[0], 51005);
    ASSERT_NE(change, nullptr);
    auto* arrived = dynamic_cast<PendingOrderTroopMarch*>(static_cast<ProtocolNotifyOrderChange*>(change)->getOrder());
    ASSERT_NE(arrived, nullptr);
    // Each swordsman carries ten, so twenty carry 200 unless the site holds less: a site of 150
    // gives 150, one of 5000 gives 200.
    const int64_t load = std::min<int64_t>(amount, 20 * 10);
    EXPECT_EQ(arrived->getStage(), 2);
    EXPECT_EQ(arrived->getLoad(), load);
    EXPECT_GT(arrived->getStayDuration(), 0);
    EXPECT_EQ(arrived->getReturnDuration(), move);
    const int64_t stay = arrived->getStayDuration();
    change->release();

    // Home again: the troops are back and the load is in store; the site has given it.
    const int64_t before = stockOf(player, property);
    // The gathering and the walk back are passed in one step, yet only one push comes. The turn
    // for home is not told separately; only the completion is.
    pushes = runClock(stay + move);
    ASSERT_EQ(pushes.size(), 1u);
    MIProtocol* complete = decodedPush(pushes[0], 51002);
    ASSERT_NE(complete, nullptr);
    complete->release();
    EXPECT_EQ(player->getTroopData(1)->getCount(), 50);
    EXPECT_EQ(player->getTroopData(1)->getOtherCount(), 0);
    EXPECT_EQ(stockOf(player, property), before + load);
    WorldMap* after = window(row, column);
    ASSERT_NE(after, nullptr);
    // When the army could carry all there was, nothing is claimed about the cell. Otherwise the
    // site must still stand with exactly the rest, for example 5000 - 200 = 4800.
    if (load < amount) {
        auto* left = dynamic_cast<WorldMapItemResource*>(after->getItem(site->getRow(), site->getColumn()));
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->getAmount(), amount - load);
    }
    EXPECT_EQ(after->getMarches()->count(), 0u);
    // An hour later nothing more falls due, which shows that the finished march left no event
    // behind.
    EXPECT_TRUE(runClock(3600000).empty());
}

// A march walks as long as the preparation screen told the player: the slowest troop sent, the
// speed researched, and the wonder's own distance.
TEST_F(MarchFamilyTest, AMarchTakesAsLongAsThePreparationScreenShows)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("t"));
    ASSERT_NE(player, nullptr);
    trainSwordsmen(40);
    // The six cases below each send an army and the clock stands still, so none comes home in
    // between. A new city allows one army, and five more make six.
    allowMoreMarches(player->getPlayerId(), 5);
    const int32_t row = player->getCityY();
    const int32_t column = player->getCityX();
    WorldMap* map = window(row, column);
    ASSERT_NE(map, nullptr);
    auto* site = nearest<WorldMapItemResource>(map, 1, row + 6, column + 6);
    ASSERT_NE(site, nullptr);
    ASSERT_GT(std::abs(site->getRow() - row) + std::abs(site->getColumn() - column), 2);
    TroopCache* cache = TroopCache::sharedTroopCache();
    // The expected times come from the client's own calculation, fed with a speed and a bonus
    // chosen for each case. The server's figure must equal it to the millisecond.
    const auto toSite = [&](int32_t speed, int32_t bonus) {
        return cache->getMarchTime(row, column, site->getRow(), site->getColumn(), speed, bonus);
    };
    const auto toWonder = [&](int32_t speed, int32_t bonus) {
        return cache->getMarchTimeForDistance(static_cast<float>(WonderParam::sharedWonderParam()->getDistance()), speed,
                                              bonus);
    };
    const Wire harvest = Wire().i32(40605).i32(site->getRow()).i32(site->getColumn());
    const int32_t swordsman = cache->getTroop(1)->getSpeed();
    const int32_t archer = cache->getTroop(4)->getSpeed();
    // If archers were not slower, the mixed army and the row of no archers would give the same
    // time, and those cases would prove nothing.
    ASSERT_LT(archer, swordsman);

    struct Case
    {
        std::string name;
        Wire request;
        int32_t research;  // the forced march's level, 0 for none
        int64_t move;
    };
    // Copying the common harvest prefix lets each case append its own rows. An army with archers
    // walks at their speed, but a row with a count of 0 must not slow it down. The forced march
    // adds 50 to the bonus for each level, so level 2 gives 100 and level 3 gives 150.
    const std::vector<Case> cases = {
        {"swordsmen to a site", Wire(harvest).add(oneRow(1, 5)), 0, toSite(swordsman, 0)},
        {"with archers, who are slower", Wire(harvest).i32(2).i32(1).i32(5).i32(4).i32(5), 0, toSite(archer, 0)},
        {"an untouched row of archers", Wire(harvest).i32(2).i32(1).i32(5).i32(4).i32(0), 0, toSite(swordsman, 0)},
        {"a forced march", Wire(harvest).add(oneRow(1, 5)), 2, toSite(swordsman, 100)},
        {"to the wonder", Wire().i32(40614).i32(0).add(oneRow(1, 5)), 0, toWonder(swordsman, 0)},
        {"to the wonder, forced", Wire().i32(40614).i32(0).add(oneRow(1, 5)), 3, toWonder(swordsman, 150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerPlayer& stored = service().player(static_cast<size_t>(service().findPlayerId(player->getPlayerId())));
        // The research is replaced in the server's record before each request, so that a level set
        // for one case does not leak into the next.
        stored.researches.clear();
        if (c.research > 0) stored.researches.emplace_back(103, c.research);
        // The bytes sent are those of the case; this object serves to read the reply, so it needs
        // neither a target nor troops.
        auto* request = new ProtocolMapCamp(nullptr, nullptr);
        EXPECT_TRUE(exchange(request, c.request));
        ASSERT_EQ(request->getResult(), 0);
        auto* march = dynamic_cast<PendingOrderTroopMarch*>(request->getMarch());
        ASSERT_NE(march, nullptr);
        // Minutes, not the seconds a cell of old.
        EXPECT_GT(c.move, 60000);
        EXPECT_EQ(march->getMoveDuration(), c.move);
        request->release();
    }
}

// The march speed bonus is the client's own total of the effect: worn gear and item boosts
// count, a starving army gets none, and a wonder title counts once the client knows of it.
TEST_F(MarchFamilyTest, TheSpeedBonusIsTheOneThePreparationScreenSums)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("speed"));
    ASSERT_NE(player, nullptr);
    const int64_t id = player->getPlayerId();
    // Fetches the server's record by id on each call, so the code after each login works on the
    // current one.
    const auto stored = [&]() -> ServerPlayer& {
        return service().player(static_cast<size_t>(service().findPlayerId(id)));
    };
    // Seven cases send five swordsmen each, 35 in all, and none return while the clock stands
    // still, so 40 are enough.
    stored().troops = {{1, 40, 0}, {4, 20, 0}};
    const int32_t row = player->getCityY();
    const int32_t column = player->getCityX();
    WorldMap* map = window(row, column);
    ASSERT_NE(map, nullptr);
    auto* site = nearest<WorldMapItemResource>(map, 1, row + 6, column + 6);
    ASSERT_NE(site, nullptr);
    const int32_t swordsman = TroopCache::sharedTroopCache()->getTroop(1)->getSpeed();

    const struct
    {
        const char* name;
        // Changes the freshly reset record for one case. Some of these capture the clock or the
        // player's id, which a plain function pointer could not hold.
        std::function<void(ServerPlayer&)> make;
        int32_t bonus;  // what the client sums
    } cases[] = {
        {"nothing", [](ServerPlayer&) {}, 0},
        // Boots (gear 4) of the best quality, with three empty sockets.
        {"boots worn", [](ServerPlayer& p) { p.gear.pieces = {{1, 4, 5, -1, true, {0, 0, 0}}}; }, 150},
        {"boots owned, not worn", [](ServerPlayer& p) { p.gear.pieces = {{1, 4, 5, -1, false, {0, 0, 0}}}; }, 0},
        {"a march speed boost",
         [&](ServerPlayer& p) { p.hero.boosts = {{27, 200, serverNow.load() + 3600000}}; },
         200},
        {"a forced march, starving",
         [](ServerPlayer& p) {
             // The same research as in the next case, but with no food in store: the bonus drops
             // from 100 to 0.
             p.researches = {{103, 2}};
             p.food = 0;
         },
         0},
        {"a forced march, fed", [](ServerPlayer& p) { p.researches = {{103, 2}}; }, 100},
        {"the fool's title", [&](ServerPlayer&) { service().wonder().grant(3, id); }, -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerPlayer& city = stored();
        // Back to a common starting point, so that a case shows only its own effect. The title is
        // kept by the wonder and not in the player's record, so it has to be taken back
        // separately.
        city.gear.pieces.clear();
        city.hero.boosts.clear();
        city.researches.clear();
        city.food = 5000;
        service().wonder().takeBack(3);
        c.make(city);
        // Must come after the case's change: the reset clears the boosts and the boost case
        // assigns the whole list, and either would wipe out an allowance added earlier. It is
        // given again in each round because armies of earlier rounds are still out.
        allowMoreMarches(id, static_cast<int32_t>(std::size(cases)));
        // The login record tells the client all of it.
        player = logIn(channelLogin("speed"));
        ASSERT_NE(player, nullptr);
        // The client's sum is first held against the expected number and then used for the
        // expected duration, so client and server are both tied to the same bonus.
        const auto bonus = static_cast<int32_t>(player->getEffectValue(27, 1));
        EXPECT_EQ(bonus, c.bonus);
        auto* request = new ProtocolMapCamp(nullptr, nullptr);
        EXPECT_TRUE(exchange(request, Wire().i32(40605).i32(site->getRow()).i32(site->getColumn()).add(oneRow(1, 5))));
        ASSERT_EQ(request->getResult(), 0);
        auto* march = dynamic_cast<PendingOrderTroopMarch*>(request->getMarch());
        ASSERT_NE(march, nullptr);
        EXPECT_EQ(march->getMoveDuration(),
                  TroopCache::sharedTroopCache()->getMarchTime(row, column, site->getRow(), site->getColumn(), swordsman,
                                                               bonus));
        request->release();
    }
}

// Sends a table of requests, good and bad, one after another from the same city. After each one
// the troop counts must match the number accepted so far.
TEST_F(MarchFamilyTest, EachMarchKindGoesOnlyWhereItMayWithTroopsTheCityHolds)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("k"));
    ASSERT_NE(player, nullptr);
    // Every kind that may go is out beside the others: seven of them and a scout.
    allowMoreMarches(player->getPlayerId(), 7);
    trainSwordsmen(30);
    const int32_t row = player->getCityY();
    const int32_t column = player->getCityX();
    const int64_t self = player->getPlayerId();
    WorldMap* map = window(row, column);
    ASSERT_NE(map, nullptr);
    const Targets targets = targetsNear(map, player);
    // The window has to offer a target of each kind, or the cases below would read through a null
    // cell.
    ASSERT_TRUE(targets.all());
    // The names are bound in the order in which Targets declares its fields, so reordering that
    // struct would silently swap targets of the same pointer type.
    const auto [site, lair, city, camp, land] = targets;
    const int64_t lord = city->getOwner()->getPlayerId();
    const int64_t camper = camp->getOwner()->getPlayerId();
    auto at = [](int32_t code, WorldMapItem* cell) { return Wire().i32(code).i32(cell->getRow()).i32(cell->getColumn()); };

    struct Case
    {
        std::string name;
        Wire request;
        int32_t error;  // 0 for a march of the kind
        int32_t kind;
    };
    // Each accepted request sends exactly one swordsman, which lets the counter below stand for
    // the troops away. Seven are out when the troop checks begin, leaving 23 at home: two rows of
    // 20 would each fit, but together they ask for 40 and are refused. Rows of 5 and -5 are
    // refused as well, although they add up to nobody. Error 20004 marks a request that is not
    // allowed, 20009 a lack of troops.
    const std::vector<Case> cases = {
        {"harvest a site", at(40605, site).add(oneRow(1, 1)), 0, 0},
        {"harvest a lair", at(40605, lair).add(oneRow(1, 1)), 20004, 0},
        {"camp on land", at(40609, land).add(oneRow(1, 1)), 0, 5},
        {"camp on a site", at(40609, site).add(oneRow(1, 1)), 20004, 0},
        {"attack a lair", at(40611, lair).add(oneRow(1, 1)), 0, 1},
        {"attack a lord's city after a rally", at(40607, city).i64(lord).i32(1).add(oneRow(1, 1)), 0, 2},
        {"rally with no such option", at(40607, city).i64(lord).i32(6).add(oneRow(1, 1)), 20004, 0},
        {"attack a city naming another owner", at(40607, city).i64(77).i32(0).add(oneRow(1, 1)), 20004, 0},
        {"attack one's own city", Wire().i32(40607).i32(row).i32(column).i64(self).i32(0).add(oneRow(1, 1)), 20004, 0},
        {"attack a lord's camp", at(40615, camp).i64(camper).add(oneRow(1, 1)), 0, 12},
        {"attack the wonder", Wire().i32(40614).i32(0).add(oneRow(1, 1)), 0, 9},
        {"garrison the wonder", Wire().i32(40610).i64(-1).i32(-1).i32(-1).add(oneRow(1, 1)), 0, 10},
        {"garrison a lord who is no ally", Wire().i32(40610).i64(lord).i32(city->getRow()).i32(city->getColumn()).add(oneRow(1, 1)), 20004, 0},
        {"more swordsmen than the city holds", at(40605, site).add(oneRow(1, 1000)), 20009, 0},
        {"the same swordsmen twice over", at(40605, site).i32(2).i32(1).i32(20).i32(1).i32(20), 20009, 0},
        {"a trap", at(40605, site).add(oneRow(6, 1)), 20004, 0},
        {"a troop nobody knows", at(40605, site).add(oneRow(99, 1)), 20004, 0},
        {"nobody", at(40605, site).i32(0), 20004, 0},
        {"a row of none", at(40605, site).add(oneRow(1, 0)), 20004, 0},
        {"a negative row", at(40605, site).i32(2).i32(1).i32(5).i32(1).i32(-5), 20004, 0},
    };
    int32_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The seven march requests share one reply: any of them reads it.
        auto* request = new ProtocolMapCamp(nullptr, nullptr);
        EXPECT_TRUE(exchange(request, c.request));
        EXPECT_EQ(request->getResult(), c.error == 0 ? 0 : 1);
        if (c.error == 0) {
            ++sent;
            auto* march = dynamic_cast<PendingOrderTroopMarch*>(request->getMarch());
            ASSERT_NE(march, nullptr);
            EXPECT_EQ(march->getMarchKind(), c.kind);
            // The attack that gathers a rally first waits 300000 ms, five minutes, before it sets
            // out; the other kinds wait for nothing.
            EXPECT_EQ(march->getRallyDuration(), c.kind == 2 ? 300000 : 0);
        } else {
            EXPECT_EQ(request->getErrorCode(), c.error);
            // The reply names the troop that falls short only when the error is a lack of troops.
            EXPECT_EQ(request->getLackingTroop() != nullptr, c.error == 20009);
        }
        request->release();
        // Checked after refusals too: a refused request must leave both counts as they were.
        EXPECT_EQ(player->getTroopData(1)->getCount(), 30 - sent);
        EXPECT_EQ(player->getTroopData(1)->getOtherCount(), sent);
    }

    // Scouts take no troops: to a lord's city, never to one's own city, nor to the wonder while
    // nobody holds it.
    for (const auto& [name, request, result] :
         {std::tuple{"a lord's city", at(40608, city).i64(lord), 0},
          std::tuple{"the wonder nobody holds", Wire().i32(40608).i32(-1).i32(-1).i64(-1), 1},
          std::tuple{"one's own city", Wire().i32(40608).i32(row).i32(column).i64(self), 1}}) {
        SCOPED_TRACE(name);
        auto* scout = new ProtocolMapScout(nullptr, 0);
        EXPECT_TRUE(exchange(scout, request));
        EXPECT_EQ(scout->getResult(), result);
        if (result == 0) {
            auto* march = dynamic_cast<PendingOrderTroopMarch*>(scout->getMarch());
            ASSERT_NE(march, nullptr);
            EXPECT_EQ(march->getMarchKind(), 4);
        }
        scout->release();
    }
    // The count is the same as after the last army, so the scout that went took nobody along.
    EXPECT_EQ(player->getTroopData(1)->getCount(), 30 - sent);
}

// Runs three armies of one leader side by side, a camp, a rally and a lair attack, and adds a
// second player who joins the rally. The steps depend on one another: the rally must still be
// gathering when it is joined, and the camp must have settled before it is looked up by its place.
TEST_F(MarchFamilyTest, ArmiesAreListedDetailedCalledBackJoinedAndFightLairs)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* leader = logIn(channelRegister("a"));
    ASSERT_NE(leader, nullptr);
    const int64_t leaderId = leader->getPlayerId();
    // One army is allowed from the start, so two more make room for the camp, the rally and the
    // lair attack.
    allowMoreMarches(leaderId, 2);
    trainSwordsmen(40);
    const int32_t row = leader->getCityY();
    const int32_t column = leader->getCityX();
    WorldMap* map = window(row, column);
    ASSERT_NE(map, nullptr);
    WorldMapItem* land = nearest(map, -1, row + 2, column + 2);
    WorldMapItem* lair = nearest(map, 2, row, column);
    ASSERT_TRUE(land && lair);

    // Gives the order id and the walking time, both read before the release because the march came
    // with the protocol's reply. Without a march it gives -1 and 0.
    auto send = [&](const Wire& request) {
        auto* march = new ProtocolMapCamp(nullptr, nullptr);
        EXPECT_TRUE(exchange(march, request));
        EXPECT_EQ(march->getResult(), 0);
        const int32_t id = march->getMarch() != nullptr ? march->getMarch()->getOrderId() : -1;
        const int64_t move =
            march->getMarch() != nullptr ? static_cast<PendingOrderTroopMarch*>(march->getMarch())->getMoveDuration() : 0;
        march->release();
        return std::pair{id, move};
    };
    // The order of sending matters, since the rally is later taken from index 1 of the army list.
    // Together the three take 5 + 1 + 30 = 36 of the 40 swordsmen.
    const auto [campId, campMove] = send(Wire().i32(40609).i32(land->getRow()).i32(land->getColumn()).add(oneRow(1, 5)));
    const auto [rallyId, rallyMove] = send(Wire().i32(40614).i32(1).add(oneRow(1, 1)));
    const auto [lairId, lairMove] = send(Wire().i32(40611).i32(lair->getRow()).i32(lair->getColumn()).add(oneRow(1, 30)));
    (void)rallyMove;

    // Kind 0 lists the player's own armies and kind 1 those of enemies. The query is held because
    // its armies are used long after this returns.
    auto list = [&](int32_t kind) {
        auto* query = new ProtocolArmyQueryList(kind);
        EXPECT_TRUE(exchange(query, Wire().i32(40651).i32(kind)));
        EXPECT_EQ(query->getResult(), 0);
        held(query);
        return query;
    };
    ProtocolArmyQueryList* own = list(0);
    EXPECT_EQ(own->getOwnBadgeCount(), 3);
    EXPECT_EQ(own->getEnemyBadgeCount(), 0);
    ASSERT_EQ(own->getArmies()->count(), 3u);
    EXPECT_EQ(list(1)->getArmies()->count(), 0u);

    // A rally is still gathering: slots are unlocked with the rally item, and another player's
    // troops join it; once it has set off, neither is possible.
    auto* rallying = static_cast<TroopArmy*>(own->getArmies()->objectAtIndex(1));
    ASSERT_EQ(rallying->getLocationKind(), 0);
    // An army on the move is named by 0, its owner and its order id. One that has settled is named
    // by 1 and its row and column, as with the camp further down.
    const Wire rallyAt = Wire().i32(0).i64(leaderId).i32(rallyId);
    // The slot as the rally's slot popup holds it, from the rally's queue.
    auto* queue = held(new ProtocolArmyQueryRallyStatus(rallying));
    EXPECT_TRUE(exchange(queue, Wire().i32(40654).add(rallyAt)));
    ASSERT_EQ(queue->getResult(), 0);
    ASSERT_GT(queue->getSlots()->count(), 0u);
    // Tried before the leader is given a rally item, and refused with 20013. openRallySlot then
    // puts one into the store and opens the same slot 0.
    auto* unlock = new ProtocolAllianceUnlockRallySlot(
        rallying, 0, static_cast<TroopArmySlot*>(queue->getSlots()->objectAtIndex(0)), 0);
    EXPECT_TRUE(exchange(unlock, Wire().i32(40321).add(rallyAt).i32(0).i32(0)));
    EXPECT_EQ(unlock->getErrorCode(), 20013);
    unlock->release();
    openRallySlot(leaderId, rallyAt);

    // The joiner needs a connection of his own, so that the leader's session stays usable on the
    // fixture's client.
    ServerSocketClient second(port());
    Player* joiner = logIn(channelRegister("j"), &second);
    ASSERT_NE(joiner, nullptr);
    ASSERT_TRUE(second.exchange(Wire().i32(40512).i32(1).i32(5).bytes()).has_value());
    // Only an ally joins: both go into the open sample alliance first.
    const std::optional<WireBytes> stranger = second.exchange(Wire().i32(40322).add(rallyAt).add(oneRow(1, 2)).bytes());
    ASSERT_TRUE(stranger.has_value());
    EXPECT_EQ(*stranger, Wire().i32(0).i32(1).i32(20004).bytes());
    ASSERT_TRUE(joinOpenAlliance(*client));
    ASSERT_TRUE(joinOpenAlliance(second));
    // Only the first of these sends troops, two of the joiner's five, as march kind 7. Naming a
    // march that is no rally gives 20010, and naming a place instead of a march gives 20004.
    for (const auto& [name, location, result] :
         {std::tuple{"the leader's rally", rallyAt, 0}, std::tuple{"a march that is no rally", Wire().i32(0).i64(leaderId).i32(campId), 20010},
          std::tuple{"a camp", Wire().i32(1).i32(land->getRow()).i32(land->getColumn()), 20004}}) {
        SCOPED_TRACE(name);
        auto* join = new ProtocolAllianceArmyJoin(rallying, nullptr);
        EXPECT_TRUE(exchange(join, Wire().i32(40322).add(location).add(oneRow(1, 2)), &second));
        EXPECT_EQ(join->getErrorCode(), result);
        if (result == 0) {
            ASSERT_NE(join->getMarch(), nullptr);
            EXPECT_EQ(static_cast<PendingOrderTroopMarch*>(join->getMarch())->getMarchKind(), 7);
        }
        join->release();
    }
    // The joiner's login came after the leader's, so the leader logs in again before the pushes
    // for his armies are decoded and his troop counts are read.
    leader = logIn(channelLogin("a"));
    ASSERT_NE(leader, nullptr);

    // The camp settles: it is listed by its place, which names it to the detail and the return.
    std::vector<WireBytes> pushes = runClock(std::max(campMove, lairMove));
    EXPECT_GE(pushes.size(), 2u);
    for (const WireBytes& push : pushes) {
        MIProtocol* change = decodedPush(push, 51005);
        if (change != nullptr) change->release();
    }
    own = list(0);
    TroopArmy* camped = nullptr;
    // The list is searched by the kind of location and not by index, as the camp is the only own
    // army that has settled at a place.
    for (unsigned int i = 0; i < own->getArmies()->count(); ++i) {
        auto* army = static_cast<TroopArmy*>(own->getArmies()->objectAtIndex(i));
        if (army->getLocationKind() == 1) camped = army;
    }
    ASSERT_NE(camped, nullptr);
    const Wire campAt = Wire().i32(1).i32(land->getRow()).i32(land->getColumn());
    auto* detail = new ProtocolArmyQueryDetail(camped);
    EXPECT_TRUE(exchange(detail, Wire().i32(40652).add(campAt)));
    ASSERT_EQ(detail->getOwnTroops()->count(), 1u);
    EXPECT_EQ(static_cast<TroopMarchUnit*>(detail->getOwnTroops()->objectAtIndex(0))->getCount(), 5);
    detail->release();
    // The protocol object is built for the camp, but the bytes ask for order 999, which does not
    // exist, so the answer is 20009.
    auto* unknown = new ProtocolArmyQueryDetail(camped);
    EXPECT_TRUE(exchange(unknown, Wire().i32(40652).i32(0).i64(leaderId).i32(999)));
    EXPECT_EQ(unknown->getErrorCode(), 20009);
    unknown->release();

    // A camp called back is on its way home: asked again, nothing changes. A rally still
    // gathering turns home at once. What cannot be withdrawn is an army that is not there.
    const Wire nobodyAt = Wire().i32(1).i32(lair->getRow()).i32(lair->getColumn());
    // The camp is asked twice on purpose, and the second request must succeed as well. The last
    // location names the lair's cell as if a camp stood there.
    for (const auto& [name, location, error] : {std::tuple{"the camp", campAt, 0},
                                                 std::tuple{"the camp again", campAt, 0},
                                                 std::tuple{"the rally", rallyAt, 0},
                                                 std::tuple{"a place without a camp", nobodyAt, 20009}}) {
        SCOPED_TRACE(name);
        auto* back = new ProtocolArmyReturn(camped);
        EXPECT_TRUE(exchange(back, Wire().i32(40653).add(location)));
        EXPECT_EQ(back->getResult() == 0 ? 0 : back->getErrorCode(), error);
        back->release();
    }

    // The lair army fights where it waits, and walks home with the camp.
    auto* fight = new ProtocolMapLairAutoRun(nullptr);
    EXPECT_TRUE(exchange(fight, Wire().i32(40617).i32(0).i64(leaderId).i32(lairId)));
    EXPECT_EQ(fight->getResult(), 0);
    fight->release();
    // A second fight is refused with result 1, since the army has already fought and is on its way
    // home.
    auto* again = new ProtocolMapLairAutoRun(nullptr);
    EXPECT_TRUE(exchange(again, Wire().i32(40617).i32(0).i64(leaderId).i32(lairId)));
    EXPECT_EQ(again->getResult(), 1);
    again->release();

    // The rally came home at once (after the push of its turn), or comes home with them.
    pushes.clear();
    for (const WireBytes& push : client->pushes()) {
        // The push code is the second four-byte number, so a payload shorter than eight bytes
        // cannot be tested for it. Pushes of other codes are passed over here.
        if (push.size() >= 8 && readBigEndian32(push.data() + 4) == 51002) pushes.push_back(push);
    }
    for (WireBytes& push : runClock(std::max(campMove, lairMove))) pushes.push_back(std::move(push));
    int completed = 0;
    for (const WireBytes& push : pushes) {
        if (MIProtocol* done = decodedPush(push, 51002)) {
            ++completed;
            done->release();
        }
    }
    // One completion each for the camp, the lair army and the rally, and afterwards the whole 40
    // swordsmen are at home.
    EXPECT_EQ(completed, 3);
    EXPECT_EQ(leader->getTroopData(1)->getCount(), 40);
    EXPECT_EQ(leader->getTroopData(1)->getOtherCount(), 0);
}

// The login record after a restart brings the march among the orders, as the march replies told
// it, and counts its troops away, so that the march list and the power keep them.
TEST_F(MarchFamilyTest, AMarchOutAtLoginIsAmongTheOrdersWithItsTroopsCountedAway)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("o"));
    ASSERT_NE(player, nullptr);
    trainSwordsmen(50);
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    auto* site = nearest<WorldMapItemResource>(map, 1, player->getCityY(), player->getCityX());
    ASSERT_NE(site, nullptr);
    auto* harvest = new ProtocolMapHarvest(site, troops(1, 20));
    EXPECT_TRUE(
        exchange(harvest, Wire().i32(40605).i32(site->getRow()).i32(site->getColumn()).add(oneRow(1, 20))));
    ASSERT_EQ(harvest->getResult(), 0);
    ASSERT_NE(harvest->getMarch(), nullptr);
    // The id is the only link to the march after a restart, when the player and his orders are
    // built anew from the login record.
    const int32_t order = harvest->getMarch()->getOrderId();
    const int64_t move = static_cast<PendingOrderTroopMarch*>(harvest->getMarch())->getMoveDuration();
    harvest->release();

    // Walking, then gathering at the site.
    for (const int32_t stage : {1, 2}) {
        SCOPED_TRACE(stage);
        stop();
        if (stage == 2) serverNow += move;
        start();
        player = logIn(channelLogin("o"));
        ASSERT_NE(player, nullptr);
        // The same in both rounds: of 50 swordsmen 20 are away, whether they are walking or
        // gathering.
        EXPECT_EQ(player->getTroopData(1)->getCount(), 30);
        EXPECT_EQ(player->getTroopData(1)->getOtherCount(), 20);
        EXPECT_EQ(player->getArmyBadgeCount(), 1);
        auto* march = dynamic_cast<PendingOrderTroopMarch*>(player->getPendingOrder(order));
        ASSERT_NE(march, nullptr);
        EXPECT_EQ(march->getMarchKind(), 0);
        EXPECT_EQ(march->getStage(), stage);
        EXPECT_EQ(march->getTargetY(), site->getRow());
        EXPECT_EQ(march->getTargetX(), site->getColumn());
        ASSERT_NE(march->getOwner(), nullptr);
        EXPECT_EQ(march->getOwner()->getPlayerId(), player->getPlayerId());
    }
}

// Of an attack's losses half come home wounded while the hospital (200 at level 1) has room; the
// rest die. The wounded are told with the troops when the army is home, kept, and healed for a
// share of their training cost.
TEST_F(MarchFamilyTest, AnAttacksWoundedFillTheHospitalUpToItsRoomAndAreHealed)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("h"));
    ASSERT_NE(player, nullptr);
    // More swordsmen than a new city could train, put in its store, against a lord who has
    // many more archers at home.
    constexpr int32_t kSent = 5000;
    auto stored = [&](int64_t id) -> ServerPlayer& {
        return service().player(static_cast<size_t>(service().findPlayerId(id)));
    };
    stored(player->getPlayerId()).troops = {{1, kSent, 0}};
    allowLargerMarches(player->getPlayerId(), 20);
    ServerSocketClient second(port());
    Player* lord = logIn(channelRegister("lord"), &second);
    ASSERT_NE(lord, nullptr);
    const int64_t lordId = lord->getPlayerId();
    const int32_t lordRow = lord->getCityY();
    const int32_t lordColumn = lord->getCityX();
    stored(lordId).troops = {{4, 4 * kSent, 0}};
    // The troops were written into the server's record behind the client's back, and another
    // player has logged in since. This login gives the client the 5000 swordsmen.
    player = logIn(channelLogin("h"));
    ASSERT_NE(player, nullptr);
    auto* attack = new ProtocolMapCamp(nullptr, nullptr);
    EXPECT_TRUE(exchange(attack, Wire().i32(40607).i32(lordRow).i32(lordColumn).i64(lordId).i32(0).add(oneRow(1, kSent))));
    ASSERT_EQ(attack->getResult(), 0);
    auto* march = dynamic_cast<PendingOrderTroopMarch*>(attack->getMarch());
    ASSERT_NE(march, nullptr);
    const int64_t move = march->getMoveDuration();
    attack->release();

    // The first step is the walk out and the battle, and its pushes are dropped. The second is the
    // walk back, after which only the completion may arrive.
    std::vector<WireBytes> pushes = runClock(move);
    pushes = runClock(move);
    ASSERT_EQ(pushes.size(), 1u);
    MIProtocol* home = decodedPush(pushes[0], 51002);
    ASSERT_NE(home, nullptr);
    home->release();
    TroopData* swordsmen = player->getTroopData(1);
    ASSERT_NE(swordsmen, nullptr);
    // Compares those sent with those fit at home, so the wounded count as lost here. Half of them
    // come back wounded, rounded down and at most 200: of 301 lost 150 are wounded, of 5000 lost
    // 200.
    const int32_t lost = kSent - swordsmen->getCount();
    EXPECT_GT(lost, 0);
    EXPECT_EQ(swordsmen->getWoundedCount(), std::min(200, lost / 2));
    EXPECT_EQ(swordsmen->getOtherCount(), 0);
    const int32_t wounded = swordsmen->getWoundedCount();
    // With no wounded the healing below would have nothing to do.
    ASSERT_GT(wounded, 0);

    stop();
    start();
    player = logIn(channelLogin("h"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getTroopData(1)->getWoundedCount(), wounded);
    // Healed at once, for 40 % of 22 food and 15 silver each; the swordsmen at home have eaten
    // the city's food meanwhile, so it is given more.
    stored(player->getPlayerId()).food = 10000000;
    // Read right before the healing, so that only its price lies between this figure and the last
    // check.
    const int64_t silver = stored(player->getPlayerId()).silver;
    CCArray* entries = held(new CCArray());
    auto* entry = new HospitalParam(TroopCache::sharedTroopCache()->getTroop(1));
    entry->setAmount(wounded);
    entries->addObject(entry);
    // The array keeps its own reference to the entry, so the one from new is given up here.
    entry->release();
    auto* heal = new ProtocolBuildingHealWounded(entries);
    EXPECT_TRUE(exchange(heal, Wire().i32(40514).i32(1).i32(1).i32(wounded)));
    EXPECT_EQ(heal->getResult(), 0);
    heal->release();
    EXPECT_EQ(player->getTroopData(1)->getWoundedCount(), 0);
    // The healed join those at home, and only the dead stay missing.
    EXPECT_EQ(player->getTroopData(1)->getCount(), kSent - lost + wounded);
    // Multiplying before dividing keeps the fraction: for 200 wounded it is 15 * 200 * 400 / 1000
    // = 1200 silver.
    EXPECT_EQ(stored(player->getPlayerId()).silver, silver - int64_t{15} * wounded * 400 / 1000);
}

// Restarts the server twice, once at the same moment with the camp army still out, and once nine
// hours on, when walk, stay and return are all over.
TEST_F(MarchFamilyTest, MarchesOutlastARestartAndThoseThatEndedMeanwhileAreHomeAtLogin)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("r"));
    ASSERT_NE(player, nullptr);
    trainSwordsmen(10);
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    WorldMapItem* land = nearest(map, -1, player->getCityY() + 1, player->getCityX() + 4);
    ASSERT_NE(land, nullptr);
    auto* camp = new ProtocolMapCamp(land, nullptr);
    EXPECT_TRUE(exchange(camp, Wire().i32(40609).i32(land->getRow()).i32(land->getColumn()).add(oneRow(1, 4))));
    ASSERT_EQ(camp->getResult(), 0);
    camp->release();

    stop();
    start();
    player = logIn(channelLogin("r"));
    ASSERT_NE(player, nullptr);
    // Four of the ten swordsmen are with the camp.
    EXPECT_EQ(player->getTroopData(1)->getCount(), 6);
    auto* query = new ProtocolArmyQueryList(0);
    EXPECT_TRUE(exchange(query, Wire().i32(40651).i32(0)));
    EXPECT_EQ(query->getArmies()->count(), 1u);
    query->release();

    // Long after the camp's stay, it is home by the time the player logs in.
    stop();
    // The clock moves while the server is down, so no running loop can bring the army home. The
    // march has to be settled between the start and the login record.
    serverNow += 9LL * 3600000;
    start();
    player = logIn(channelLogin("r"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getTroopData(1)->getCount(), 10);
}

// No army goes against a city or camp of the player's own alliance, nor against a city whose
// protection runs; an attack that sets out ends the attacker's own protection, and one that
// finds the city protected when it gets there turns back without a fight.
TEST_F(MarchFamilyTest, NoAttackGoesToAnAllyOrAProtectedCityAndAttackingEndsOnesOwnProtection)
{
    ASSERT_FALSE(data.failed);
    start();
    auto stored = [&](int64_t id) -> ServerPlayer& {
        return service().player(static_cast<size_t>(service().findPlayerId(id)));
    };
    // Three sessions take part: the ally and the lord each on a connection of their own, and the
    // attacker on the fixture's client, logged in last.
    ServerSocketClient allied(port());
    Player* ally = logIn(channelRegister("ally"), &allied);
    ASSERT_NE(ally, nullptr);
    const int64_t allyId = ally->getPlayerId();
    const int32_t allyRow = ally->getCityY();
    const int32_t allyColumn = ally->getCityX();
    stored(allyId).troops = {{1, 50, 0}};
    ASSERT_TRUE(joinOpenAlliance(allied));
    ServerSocketClient shielded(port());
    Player* lord = logIn(channelRegister("lord"), &shielded);
    ASSERT_NE(lord, nullptr);
    const int64_t lordId = lord->getPlayerId();
    // Copied as text, since it is compared with a report at the very end, after further logins and
    // clock steps.
    const std::string lordName = lord->getName()->getCString();
    const int32_t lordRow = lord->getCityY();
    const int32_t lordColumn = lord->getCityX();
    stored(lordId).troops = {{4, 30, 0}};
    Player* player = logIn(channelRegister("self"));
    ASSERT_NE(player, nullptr);
    const int64_t selfId = player->getPlayerId();
    stored(selfId).troops = {{1, 100, 0}};
    ASSERT_TRUE(joinOpenAlliance(*client));

    // The ally's camp on land beside his city.
    WorldMap* map = window(allyRow, allyColumn);
    ASSERT_NE(map, nullptr);
    WorldMapItem* land = nearest(map, -1, allyRow + 2, allyColumn + 2);
    ASSERT_NE(land, nullptr);
    const std::optional<WireBytes> camped =
        allied.exchange(Wire().i32(40609).i32(land->getRow()).i32(land->getColumn()).add(oneRow(1, 10)).bytes());
    ASSERT_TRUE(camped.has_value() && readBigEndian32(camped->data() + 4) == 0);
    // Moves on by exactly the camp's walking time. The assertion after it makes sure that the army
    // has settled, because an attack on a camp needs one standing there.
    runClock(stored(allyId).map.marches.at(0).move);
    ASSERT_TRUE(ServerMarches::staying(stored(allyId).map.marches.at(0), serverNow));

    const int64_t hour = 3600000;
    // Effect 34 is the protection, and the last field is the moment it ends. The attacker is
    // protected too, so that it can be seen when he loses it.
    stored(selfId).hero.boosts = {{34, 0, serverNow + hour}};
    stored(lordId).hero.boosts = {{34, 0, serverNow + hour}};
    struct Case
    {
        std::string name;
        Wire request;
        int64_t lordsProtection;  // from now on; 0 for none
        int32_t error;
    };
    const Wire atLord = Wire().i32(40607).i32(lordRow).i32(lordColumn).i64(lordId).i32(0);
    // The accepted attack stands last because it takes 20 swordsmen away and ends the attacker's
    // protection, and the refused cases check that both are untouched. Its protection of 0 ends at
    // the present moment, and such an entry no longer protects although it is still in the list.
    const std::vector<Case> cases = {
        {"an ally's city", Wire().i32(40607).i32(allyRow).i32(allyColumn).i64(allyId).i32(0), hour, 20008},
        {"an ally's camp", Wire().i32(40615).i32(land->getRow()).i32(land->getColumn()).i64(allyId), hour, 20008},
        {"a protected city", Wire(atLord), hour, 20010},
        {"a city whose protection has run out", Wire(atLord), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stored(lordId).hero.boosts = {{34, 0, serverNow + c.lordsProtection}};
        auto* attack = new ProtocolMapCamp(nullptr, nullptr);
        EXPECT_TRUE(exchange(attack, Wire(c.request).add(oneRow(1, 20))));
        EXPECT_EQ(attack->getErrorCode(), c.error);
        attack->release();
        // A refused attack takes nobody and leaves the attacker protected.
        EXPECT_EQ(stored(selfId).troops[0].count, c.error == 0 ? 80 : 100);
        EXPECT_EQ(stored(selfId).hero.boosts.empty(), c.error == 0);
    }

    // The map shows the shield over a protected city, and over nobody else's.
    stored(lordId).hero.boosts = {{34, 0, serverNow + hour}};
    WorldMap* shown = window(lordRow, lordColumn);
    ASSERT_NE(shown, nullptr);
    auto* lordsCity = dynamic_cast<WorldMapItemCity*>(shown->getItem(lordRow, lordColumn));
    ASSERT_NE(lordsCity, nullptr);
    EXPECT_TRUE(lordsCity->isProtected());
    shown = window(allyRow, allyColumn);
    ASSERT_NE(shown, nullptr);
    auto* allysCity = dynamic_cast<WorldMapItemCity*>(shown->getItem(allyRow, allyColumn));
    ASSERT_NE(allysCity, nullptr);
    EXPECT_FALSE(allysCity->isProtected());

    // What changes while the army walks: it gets there to no fight, and a report that says why.
    const auto reports = [&](int64_t id) {
        std::vector<ServerMailBox::Mail> found;
        for (const ServerMailBox::Mail& mail : stored(id).mailBox.mails) {
            if (mail.box == 1) found.push_back(mail);
        }
        return found;
    };
    struct Arrival
    {
        std::string name;
        std::function<void()> meanwhile;
        int32_t report;
    };
    // The first arrival has nothing left to do, as the protection was already renewed above. The
    // assertion in the second leaves only the lambda when it fails, which is also why the lambda
    // must return void.
    const std::vector<Arrival> arrivals = {
        {"the lord protected again", [] {}, 11},
        {"the lord joined the alliance", [&] { ASSERT_TRUE(joinOpenAlliance(shielded)); }, 15},
    };
    for (const Arrival& a : arrivals) {
        SCOPED_TRACE(a.name);
        // In the first round the army sent by the last attack case is still out and is used as it
        // is. In the second it is home again, so the protection is lifted and a new attack sent,
        // to make joining the alliance the only thing that stops it.
        if (stored(selfId).map.marches.empty()) {
            stored(lordId).hero.boosts.clear();
            auto* attack = new ProtocolMapCamp(nullptr, nullptr);
            EXPECT_TRUE(exchange(attack, Wire(atLord).add(oneRow(1, 20))));
            EXPECT_EQ(attack->getErrorCode(), 0);
            attack->release();
        }
        ASSERT_EQ(stored(selfId).map.marches.size(), 1u);
        // A copy, because the server changes the stored march on arrival and removes it at home,
        // while the troops and times of the outward walk are still needed for comparison.
        const ServerMapPlayer::March sent = stored(selfId).map.marches[0];
        a.meanwhile();
        runClock(sent.arrival() - serverNow);
        ASSERT_EQ(stored(selfId).map.marches.size(), 1u);
        // The army turns round with the troops it brought and no load. The lord's 30 archers are
        // untouched and he gets no report, so no fight took place.
        EXPECT_EQ(stored(selfId).map.marches[0].troops, sent.troops);
        EXPECT_EQ(stored(selfId).map.marches[0].stage, 2);
        EXPECT_EQ(stored(selfId).map.marches[0].load, 0);
        EXPECT_EQ(stored(lordId).troops, (std::vector<ServerPlayer::Troop>{{4, 30, 0}}));
        EXPECT_TRUE(reports(lordId).empty());
        const std::vector<ServerMailBox::Mail> told = reports(selfId);
        // Searched by type and not by position, because in the second round the report of the
        // first is still in the box.
        const auto why = std::find_if(told.begin(), told.end(), [&](const ServerMailBox::Mail& m) { return m.type == a.report; });
        ASSERT_NE(why, told.end());
        EXPECT_EQ(why->content, lordName + "," + std::to_string(lordRow) + "," + std::to_string(lordColumn));
        EXPECT_EQ(std::count_if(told.begin(), told.end(), [](const ServerMailBox::Mail& m) { return m.type == 12; }), 0);
        // The way back takes as long as the way out. The march must be gone afterwards, since the
        // next round sends a new attack only when none is out.
        runClock(sent.move);
        ASSERT_TRUE(stored(selfId).map.marches.empty());
    }
}

// A March Horn on a march walks the rest of its leg a quarter faster (its pace 1.25 times), the
// army where it was on the way; a Recall Order has it home at once from its way back. Each is
// the player's own or bought with gold, the reply tells the item, the gold and the march, and the
// player's sessions are told the march.
TEST_F(MarchFamilyTest, AMarchHornWalksTheRestOfTheWayFasterAndARecallOrderBringsTheArmyHome)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("horn"));
    ASSERT_NE(player, nullptr);
    trainSwordsmen(10);
    ServerPlayer& stored = service().player(static_cast<size_t>(service().findPlayerId(player->getPlayerId())));
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    auto* site = nearest<WorldMapItemResource>(map, 1, player->getCityY() + 6, player->getCityX() + 6);
    ASSERT_NE(site, nullptr);
    auto* harvest = new ProtocolMapHarvest(site, troops(1, 10));
    EXPECT_TRUE(exchange(harvest, Wire().i32(40605).i32(site->getRow()).i32(site->getColumn()).add(oneRow(1, 10))));
    ASSERT_EQ(harvest->getResult(), 0);
    // Taken from the player's own orders, as this is the object that the speed-up replies and the
    // pushes update; the checks below watch it change.
    auto* march = dynamic_cast<PendingOrderTroopMarch*>(player->getPendingOrder(harvest->getMarch()->getOrderId()));
    harvest->release();
    ASSERT_NE(march, nullptr);
    // Kept past its end, when the player lets it go.
    march->retain();
    held(march);
    const int32_t id = march->getOrderId();
    const int64_t move = march->getMoveDuration();
    ASSERT_GT(move, 4000);
    // The first item on sale in a shop group. The ids asserted below make sure that group 22 gives
    // the horn and group 23 the Recall Order.
    const auto offerOf = [](int32_t group) {
        return static_cast<ShopItem*>(Shop::sharedShop()->getShopGroup(group)->getShopItems()->objectAtIndex(0));
    };
    ShopItem* horn = offerOf(22);
    ShopItem* recall = offerOf(23);
    ASSERT_EQ(horn->getId(), 24);
    ASSERT_EQ(recall->getId(), 25);
    // Gives the error code of the reply, 0 for success. The order id was copied beforehand, so the
    // request can still be sent once the march is over.
    const auto speedUp = [&](ShopItem* item) {
        return send(new ProtocolPendingOrderSpeedUp(march, item), Wire().i32(40504).i32(id).i32(item->getId()));
    };
    // The client's own clock moves with the server's, and it takes in what it is told: the march
    // is drawn where the server has it.
    const auto pass = [&](int64_t ms) {
        advanceMillis(ms);
        const std::vector<WireBytes> pushes = runClock(ms);
        for (const WireBytes& push : pushes) {
            if (MIProtocol* told = decodeServerPush(push)) told->release();
        }
        return pushes;
    };

    // Walking out: no Recall Order yet.
    pass(move / 2);
    // Position and remaining time are taken at the same instant, and no time passes until the horn
    // is used, so what is compared afterwards shows the horn's effect alone.
    const CCPoint halfway = march->getCurrentPosition();
    const int64_t left = march->getMoveRemainingTime();
    // A refusal must cost nothing: the new player's 100 gold stays whole.
    EXPECT_EQ(speedUp(recall), 20010);
    EXPECT_EQ(player->getGold(), 100);

    ASSERT_EQ(speedUp(horn), 0);
    // The player owns no horn, so one is bought for 60 of his 100 gold and used at once, which
    // leaves none in his items.
    EXPECT_EQ(player->getGold(), 40);
    EXPECT_EQ(player->getItemCount(1500), 0);
    // Whole leg and remaining time shrink by the same factor, and that keeps the army where it is:
    // a walk of 100000 ms with 50000 left becomes 80000 with 40000 left, still halfway.
    EXPECT_EQ(march->getMoveDuration(), move * 1000 / 1250);
    EXPECT_EQ(march->getMoveRemainingTime(), left * 1000 / 1250);
    EXPECT_NEAR(march->getCurrentPosition().x, halfway.x, 0.01);
    EXPECT_NEAR(march->getCurrentPosition().y, halfway.y, 0.01);
    // The push may have come in along with the reply or may still be on its way, so the waiting
    // list is looked at first and the next message is awaited only when it is empty.
    const std::optional<WireBytes> told = client->pushes().empty() ? client->next() : client->pushes().front();
    ASSERT_TRUE(told.has_value());
    MIProtocol* change = decodedPush(*told, 51005);
    ASSERT_NE(change, nullptr);
    auto* pushed = dynamic_cast<PendingOrderTroopMarch*>(static_cast<ProtocolNotifyOrderChange*>(change)->getOrder());
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->getMoveDuration(), move * 1000 / 1250);
    change->release();

    // It gets there when the faster walk says; gathering, it walks nowhere to speed up.
    const int64_t arrival = left * 1000 / 1250;
    EXPECT_TRUE(pass(arrival - 1).empty());
    EXPECT_EQ(pass(1).size(), 1u);
    EXPECT_EQ(speedUp(horn), 20010);
    EXPECT_EQ(speedUp(recall), 20010);
    EXPECT_EQ(player->getGold(), 40);

    // On its way back the Recall Order costs more gold than is left; with more, it is home at once.
    pass(march->getStayDuration() + 1);
    ASSERT_EQ(march->getStage(), 2);
    EXPECT_EQ(speedUp(recall), 20013);
    EXPECT_EQ(player->getGold(), 40);
    // With both enough gold and an item of his own, the item is used first: the gold stays at 100
    // and the item is gone.
    stored.gold = 100;
    stored.items.add(1600, 1);
    ASSERT_EQ(speedUp(recall), 0);
    EXPECT_EQ(player->getGold(), 100);
    EXPECT_EQ(player->getItemCount(1600), 0);
    EXPECT_EQ(march->getRemainingTime(), 0);
    const std::optional<WireBytes> home = client->pushes().empty() ? client->next() : client->pushes().front();
    ASSERT_TRUE(home.has_value());
    MIProtocol* complete = decodedPush(*home, 51002);
    ASSERT_NE(complete, nullptr);
    complete->release();
    EXPECT_EQ(player->getTroopData(1)->getCount(), 10);
    // The order no longer exists at the server, which answers 20009. The march object is still
    // readable here thanks to the reference taken at the start.
    EXPECT_EQ(speedUp(recall), 20009);
}

}  // namespace
