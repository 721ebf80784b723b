/*
 * Checks the world map requests: the bytes each one encodes, and how its reply or refusal changes
 * the shared player, the map window and the request itself. The fixture loads sample game data
 * with a small window and installs a fresh player; a test then builds a request, delivers a
 * hand-made reply and reads the model. Several replies are cut short to show that a reply which
 * fails to parse leaves the model as it was. One test sends over a loopback socket, and one writes
 * a fight report without any request. Windows and requests are reference counted, so the order of
 * the release calls matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/EffectData.h"
#include "data/GameData.h"
#include "data/items/ItemCache.h"
#include "data/troops/TroopCache.h"
#include "data/troops/TroopData.h"
#include "game/data/SampleGameData.h"
#include "game/protocol/MapWire.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "model/Player.h"
#include "model/map/WorldMap.h"
#include "model/map/WorldMapBookmark.h"
#include "model/map/WorldMapItemCamp.h"
#include "model/map/WorldMapItemCity.h"
#include "model/map/WorldMapItemLair.h"
#include "model/map/WorldMapItemResource.h"
#include "model/orders/PendingOrder.h"
#include "model/rewards/RewardGear.h"
#include "model/rewards/RewardGearCraft.h"
#include "model/rewards/RewardItem.h"
#include "model/rewards/RewardResource.h"
#include "protocol/army/TroopParam.h"
#include "protocol/campaign/FightReport.h"
#include "protocol/map/ProtocolMapAttackCamp.h"
#include "protocol/map/ProtocolMapAttackCity.h"
#include "protocol/map/ProtocolMapAttackLair.h"
#include "protocol/map/ProtocolMapAttackWonder.h"
#include "protocol/map/ProtocolMapBookmarkDelete.h"
#include "protocol/map/ProtocolMapBookmarkQuery.h"
#include "protocol/map/ProtocolMapBookmarkSave.h"
#include "protocol/map/ProtocolMapCamp.h"
#include "protocol/map/ProtocolMapGarrison.h"
#include "protocol/map/ProtocolMapHarvest.h"
#include "protocol/map/ProtocolMapPlayerQuery.h"
#include "protocol/map/ProtocolMapQuery.h"
#include "protocol/map/ProtocolMapScout.h"
#include "protocol/map/ProtocolMapTeleport.h"
#include "support/PlayerHero.h"

using namespace MapWire;

namespace {

// Sets the value of an attribute the text holds once.
void setAttribute(std::string& text, const std::string& name, const std::string& value)
{
    // The leading space and the trailing equals sign and quote keep the name from matching inside
    // a longer attribute name.
    const size_t start = text.find(" " + name + "=\"");
    // A failed ASSERT returns from this helper only; the caller carries on with the text
    // unchanged.
    ASSERT_NE(start, std::string::npos) << name;
    // The 3 covers the space, the equals sign and the opening quote. For world_map_size, 14
    // characters long, the value begins 17 characters after start.
    const size_t from = start + name.size() + 3;
    // Replaces up to the closing quote, so the new value may be longer or shorter than the old
    // one.
    text.replace(from, text.find('"', from) - from, value);
}

// A cell of the class at a place; autoreleased.
template <class T>
T* cell(int32_t row, int32_t column)
{
    // The request lambdas below can pass the cell on without releasing it, as the autorelease pool
    // holds the creating reference.
    T* item = new T();
    item->setRow(row);
    item->setColumn(column);
    item->autorelease();
    return item;
}

// The sample data, a fresh player and a world of `size` cells a side seen through 3 x 3 blocks
// of 10 cells.
class WorldMapMessagesTest : public ModelTest
{
protected:
    WorldMapMessagesTest()
    {
        useWorld(1000);
        player = installPlayer();
    }

    // Begins from the untouched sample text each time, so a test may call it again for another
    // world size without earlier edits piling up.
    void useWorld(int size)
    {
        std::string text = SampleBundle::sampleFile("gamedata.xml");
        setAttribute(text, "world_map_size", std::to_string(size));
        setAttribute(text, "world_map_tile_size", "10");
        setAttribute(text, "world_map_query_tile_row_count", "3");
        setAttribute(text, "world_map_query_tile_column_count", "3");
        data.bundle.download("gamedata.xml", text);
        // The file alone changes nothing for code that has already read the game data; loading
        // again puts the new sizes into the shared object.
        GameData::sharedGameData()->load();
    }

    // Troop 1 x 10 and troop 2 x 20; autoreleased.
    static CCArray* troops()
    {
        CCArray* list = CCArray::create();
        for (int32_t id : {1, 2}) {
            // The count follows from the id: 10 * 1 = 10 and 10 * 2 = 20. The array retains the
            // entry, so the creating reference is released below.
            auto* entry = new TroopParam(TroopCache::sharedTroopCache()->getTroop(id), 10 * id);
            list->addObject(entry);
            entry->release();
        }
        return list;
    }

    // The returned pointer is borrowed: the player's troop list keeps the object alive, and tests
    // use the pointer to see changes made in place.
    TroopData* holdTroop(int32_t id, int32_t count)
    {
        auto* held = new TroopData();
        held->setTroop(TroopCache::sharedTroopCache()->getTroop(id));
        held->setCount(count);
        player->getTroops()->addObject(held);
        held->release();
        return held;
    }

    // A boost of the effect type that ends msLeft from now (in the past when negative).
    void addBoost(int32_t type, int64_t msLeft)
    {
        auto* boost = new EffectData();
        // The boost is built by parsing, since the wire carries the time left and not the end
        // time. The two zeros are fields these tests do not use.
        MISocketBuffer* buffer = Wire().i32(type).i32(0).i32(0).i64(msLeft).buffer();
        ASSERT_TRUE(boost->readFromBuffer(buffer));
        buffer->release();
        player->addBoost(boost);
        boost->release();
    }

    // The common march reply: troop 1 now 4, a new troop 2, gold 900, march 31 to (12, 34).
    static Wire marchReply()
    {
        // The leading 2 is the number of troop records. In a record the id comes first, then the
        // count and the wounded, so troop 1 ends with 4 and 1 wounded.
        return Wire().i32(2).add(troop(1, 4, 1, 6)).add(troop(2, 7)).add(gold(900)).add(march(31, 5, 12, 34));
    }

    SampleGameData data;
    // A plain pointer that must be read again after a test installs another player.
    Player* player = nullptr;
};

struct EncodingCase
{
    const char* name;
    // Builds the request only when the loop reaches the case; the caller owns the result and
    // releases it.
    std::function<MIProtocol*()> make;
    int32_t code;
    Wire fields;
};

TEST_F(WorldMapMessagesTest, EveryRequestWritesItsFieldsAfterTheCode)
{
    ASSERT_FALSE(data.failed);
    Player* ally = Player::create();
    ally->autorelease();
    // Larger than 32 bits can hold, so an id cut to 32 bits on the way would show in the bytes.
    ally->setPlayerId(9000000001LL);
    // Y is the row and X the column, and the row is written first: the garrison case expects 70
    // and then 80.
    ally->setCityY(70);
    ally->setCityX(80);
    const Wire chosen = troopList({{1, 10}, {2, 20}});
    const Wire none = troopList({});
    // The window and the ally are captured by reference and must outlive the loop that calls the
    // lambdas.
    WorldMap* window = WorldMap::create();
    window->autorelease();

    // Null and empty troop lists both encode as a list of no entries, and a null target becomes -1
    // in each of its fields. The order on the wire need not follow the constructor: attacking the
    // wonder writes its number before the troops, and garrison takes id and place from the ally.
    const EncodingCase cases[] = {
        {"query", [&] { return new ProtocolMapQuery(window, 57, 63); }, 40601, Wire().i32(57).i32(63)},
        {"bookmark", [] { return new ProtocolMapBookmarkSave("home", 5, 6); }, 40602,
         Wire().str("home").i32(5).i32(6)},
        {"bookmarks", [] { return new ProtocolMapBookmarkQuery(); }, 40603, Wire()},
        {"bookmark delete", [] { return new ProtocolMapBookmarkDelete(5, 6); }, 40604, Wire().i32(5).i32(6)},
        {"harvest", [] { return new ProtocolMapHarvest(cell<WorldMapItemResource>(12, 34), troops()); },
         40605, Wire().i32(12).i32(34).add(chosen)},
        {"harvest, null troops",
         [] { return new ProtocolMapHarvest(cell<WorldMapItemResource>(12, 34), nullptr); }, 40605,
         Wire().i32(12).i32(34).add(none)},
        {"harvest, empty troops",
         [] { return new ProtocolMapHarvest(cell<WorldMapItemResource>(12, 34), CCArray::create()); }, 40605,
         Wire().i32(12).i32(34).add(none)},
        {"owner", [&] { return new ProtocolMapPlayerQuery(cell<WorldMapItemCity>(1, 2), ally); }, 40606,
         Wire().i64(9000000001LL)},
        {"attack city",
         [] { return new ProtocolMapAttackCity(cell<WorldMapItemCity>(12, 34), troops(), 9000000002LL, 3); },
         40607, Wire().i32(12).i32(34).i64(9000000002LL).i32(3).add(chosen)},
        {"scout", [] { return new ProtocolMapScout(cell<WorldMapItemCamp>(12, 34), 77); }, 40608,
         Wire().i32(12).i32(34).i64(77)},
        {"scout the wonder", [] { return new ProtocolMapScout(nullptr, -1); }, 40608,
         Wire().i32(-1).i32(-1).i64(-1)},
        {"camp", [] { return new ProtocolMapCamp(cell<WorldMapItem>(12, 34), troops()); }, 40609,
         Wire().i32(12).i32(34).add(chosen)},
        {"garrison", [&] { return new ProtocolMapGarrison(ally, troops()); }, 40610,
         Wire().i64(9000000001LL).i32(70).i32(80).add(chosen)},
        {"garrison the wonder", [] { return new ProtocolMapGarrison(nullptr, nullptr); }, 40610,
         Wire().i64(-1).i32(-1).i32(-1).add(none)},
        {"attack lair", [] { return new ProtocolMapAttackLair(cell<WorldMapItemLair>(12, 34), troops()); },
         40611, Wire().i32(12).i32(34).add(chosen)},
        {"attack wonder", [] { return new ProtocolMapAttackWonder(troops(), 2); }, 40614,
         Wire().i32(2).add(chosen)},
        {"attack camp",
         [] { return new ProtocolMapAttackCamp(cell<WorldMapItemCamp>(12, 34), troops(), 88); }, 40615,
         Wire().i32(12).i32(34).i64(88).add(chosen)},
        {"teleport with window", [&] { return new ProtocolMapTeleport(window, 12, 34); }, 40616,
         Wire().i32(12).i32(34).i32(1)},
        {"random teleport", [] { return new ProtocolMapTeleport(nullptr, -1, -1); }, 40616,
         Wire().i32(-1).i32(-1).i32(0)},
    };
    for (const EncodingCase& c : cases) {
        MIProtocol* request = c.make();
        EXPECT_EQ(request->getCode(), c.code) << c.name;
        EXPECT_EQ(encodedBytes(request), expectedRequest(c.code, c.fields)) << c.name;
        request->release();
    }
}

TEST_F(WorldMapMessagesTest, TheQueryAlignsTheWindowAndFillsItBlockByBlock)
{
    WorldMap* window = WorldMap::create();
    // Cell (57, 63) lies in block (50, 60), which becomes the middle of the nine, so the window
    // begins one block earlier on each axis, at (40, 50).
    auto* query = new ProtocolMapQuery(window, 57, 63);
    // The query keeps the window alive from here on, so it may be released only after the last
    // check on the window.
    window->release();
    // Rows 40-69 and columns 50-79: blocks row-major, each its count and cells.
    Wire reply;
    reply.i32(1).add(lair(41, 52));                        // block (40, 50)
    reply.i32(0);                                          // block (40, 60)
    reply.i32(2).add(resource(45, 75)).add(lair(45, 75));  // block (40, 70): the later record wins
    // The three blocks of the middle row: (50, 50), (50, 60) and (50, 70).
    reply.i32(0).i32(0).i32(0);
    // Block (60, 50); row 69 is the last row of the window, so this also tests its edge.
    reply.i32(1).add(city(69, 50));
    reply.i32(1).add(lair(95, 95));  // a record past the window is dropped
    reply.i32(0);
    // After the ninth block comes the number of marches and then the marches.
    reply.i32(1).add(march(31, 5, 41, 52));
    deliverReply(query, reply);

    EXPECT_EQ(query->getResult(), 0);
    // The record outside the window is read in full before it is dropped, or the marches after it
    // would be misread.
    EXPECT_EQ(query->getReceiveBuffer()->getRemaining(), 0);
    EXPECT_EQ(window->getOriginRow(), 40);
    EXPECT_EQ(window->getOriginColumn(), 50);
    // The types seen here are 0 for a city, 2 for a lair and -1 for a vacant cell.
    EXPECT_EQ(window->getItem(41, 52)->getType(), 2);
    EXPECT_EQ(window->getItem(45, 75)->getType(), 2);
    EXPECT_EQ(window->getItem(69, 50)->getType(), 0);
    EXPECT_EQ(window->getItem(40, 50)->getType(), -1);
    // A vacant cell still knows its own place, while a place outside the window gives null.
    EXPECT_EQ(window->getItem(60, 60)->getRow(), 60);
    EXPECT_EQ(window->getItem(95, 95), nullptr);
    EXPECT_EQ(window->getMarches()->count(), 1u);
    query->release();
}

TEST_F(WorldMapMessagesTest, CellsOfTheWindowOutsideTheWorldStayVacant)
{
    // A world of 15 cells a side is smaller than the 30-cell window, which then begins at -15.
    useWorld(15);
    WorldMap* window = WorldMap::create();
    // A window around (12, 12) would run past the end of the world, so it is pulled back to end at
    // 15, which puts its start at 15 - 30 = -15. Its blocks begin at -15, -5 and 5 on each axis.
    auto* query = new ProtocolMapQuery(window, 12, 12);
    window->release();
    Wire reply;
    reply.i32(1).add(city(-10, -10));  // block (-15, -15), wholly outside the world
    reply.i32(0).i32(0).i32(0);
    // The fifth block covers -5 to 4 on both axes. Only the lair lies in the world; the other two
    // records have a negative row or a negative column.
    reply.i32(3).add(lair(2, 3)).add(resource(-1, 2)).add(resource(4, -3));  // block (-5, -5)
    reply.i32(0).i32(0).i32(0).i32(0);
    reply.i32(0);
    deliverReply(query, reply);

    ASSERT_EQ(query->getResult(), 0);
    EXPECT_EQ(window->getOriginRow(), -15);
    // These cells are inside the window, so they exist and are vacant rather than null.
    EXPECT_EQ(window->getItem(-10, -10)->getType(), -1);
    EXPECT_EQ(window->getItem(-1, 2)->getType(), -1);
    EXPECT_EQ(window->getItem(4, -3)->getType(), -1);
    EXPECT_EQ(window->getItem(2, 3)->getType(), 2);
    query->release();
}

TEST_F(WorldMapMessagesTest, AQueryReplyCutShortLeavesTheWindowAsItWas)
{
    WorldMap* window = WorldMap::create();
    auto* first = new ProtocolMapQuery(window, 57, 63);
    Wire filled;
    filled.i32(1).add(lair(41, 52));
    // Eight more empty blocks complete the nine; the zero after them is the number of marches.
    for (int i = 0; i < 8; ++i) filled.i32(0);
    filled.i32(0);
    deliverReply(first, filled);
    ASSERT_EQ(first->getResult(), 0);
    first->release();

    // Had it succeeded, this query would have moved the window to (490, 490).
    auto* second = new ProtocolMapQuery(window, 500, 500);
    Wire moved;
    for (int i = 0; i < 9; ++i) moved.i32(0);
    moved.i32(1).add(march(31, 5, 500, 500));
    // The missing three bytes belong to the march, the last record. By then the nine blocks have
    // been read whole, so the checks below show that nothing is applied until the entire reply has
    // parsed.
    deliverReply(second, moved, moved.size() - 3);
    EXPECT_NE(second->getResult(), 0);
    EXPECT_EQ(window->getOriginRow(), 40);
    EXPECT_EQ(window->getOriginColumn(), 50);
    EXPECT_EQ(window->getItem(41, 52)->getType(), 2);
    EXPECT_EQ(window->getMarches()->count(), 0u);
    // The test kept its own reference to the window here because two queries use it in turn.
    second->release();
    window->release();
}

TEST_F(WorldMapMessagesTest, TheMarchReplyUpdatesTroopsAndAmountsAndAddsTheMarch)
{
    TroopData* held = holdTroop(1, 10);
    auto* harvest = new ProtocolMapHarvest(cell<WorldMapItemResource>(12, 34), troops());
    deliverReply(harvest, marchReply());

    ASSERT_EQ(harvest->getResult(), 0);
    // The pointer taken before the reply shows the new count, so the held troop is updated in
    // place and not replaced.
    EXPECT_EQ(held->getCount(), 4);
    EXPECT_EQ(held->getWoundedCount(), 1);
    // Troop 2 was not held before; its record makes a new entry in the player's list.
    ASSERT_NE(player->getTroopData(2), nullptr);
    EXPECT_EQ(player->getTroopData(2)->getCount(), 7);
    EXPECT_EQ(player->getGold(), 900);
    ASSERT_NE(harvest->getMarch(), nullptr);
    EXPECT_EQ(harvest->getMarch()->getOrderId(), 31);
    EXPECT_EQ(player->getPendingOrders()->count(), 1u);
    // The request and the player's list share one march object, not two equal ones.
    EXPECT_EQ(player->getPendingOrders()->objectAtIndex(0), harvest->getMarch());
    EXPECT_EQ(harvest->getLackingTroop(), nullptr);
    harvest->release();
}

TEST_F(WorldMapMessagesTest, AMarchReplyCutInsideTheMarchAddsNoMarchAndKeepsTheTroops)
{
    TroopData* held = holdTroop(1, 10);
    auto* camp = new ProtocolMapCamp(cell<WorldMapItem>(12, 34), troops());
    const Wire reply = marchReply();
    // The troop records and the gold arrive whole and only the march at the end is cut, yet the
    // troops must not change.
    deliverReply(camp, reply, reply.size() - 10);
    EXPECT_NE(camp->getResult(), 0);
    EXPECT_EQ(held->getCount(), 10);
    EXPECT_EQ(player->getTroopData(2), nullptr);
    EXPECT_EQ(camp->getMarch(), nullptr);
    EXPECT_EQ(player->getPendingOrders()->count(), 0u);
    camp->release();
}

TEST_F(WorldMapMessagesTest, ARefusedTroopCountIsAFailedReply)
{
    auto* camp = new ProtocolMapCamp(cell<WorldMapItem>(12, 34), troops());
    // The troop count is the largest a signed 32-bit number can hold, far beyond what follows. The
    // reply fails there, and the gold behind it is not applied.
    deliverReply(camp, Wire().i32(0x7fffffff).add(gold(900)));
    EXPECT_NE(camp->getResult(), 0);
    EXPECT_EQ(player->getGold(), 0);
    camp->release();
}

TEST_F(WorldMapMessagesTest, AShortTroopRefreshesTheHeldTroopOrStaysNullWithoutOne)
{
    TroopData* held = holdTroop(1, 10);
    auto* withRecord = new ProtocolMapAttackWonder(troops(), 0);
    // The refusal names the troop by its id, then gives its record: 3 left, 2 wounded and 1 in the
    // other count.
    deliverFailure(withRecord, 20009, Wire().i32(1).add(troop(1, 3, 2, 1)));
    EXPECT_EQ(withRecord->getErrorCode(), 20009);
    EXPECT_EQ(withRecord->getLackingTroop(), held);
    EXPECT_EQ(held->getCount(), 3);
    EXPECT_EQ(held->getWoundedCount(), 2);
    EXPECT_EQ(held->getOtherCount(), 1);
    withRecord->release();

    // Declared after the first request, so the text searched below comes from the second one
    // alone.
    CapturedLog log;
    auto* withoutRecord = new ProtocolMapHarvest(cell<WorldMapItemResource>(12, 34), troops());
    // Troop 2 has no record in the reply and the player does not hold it, so there is nothing to
    // point at and a line is logged instead.
    deliverFailure(withoutRecord, 20009, Wire().i32(2));
    EXPECT_EQ(withoutRecord->getErrorCode(), 20009);
    EXPECT_EQ(withoutRecord->getLackingTroop(), nullptr);
    EXPECT_EQ(withoutRecord->getReceiveBuffer()->getRemaining(), 0);
    EXPECT_NE(log.take().find("protocol 40605: troop 2 not held"), std::string::npos);
    withoutRecord->release();
}

// Boost type 34 is the protection. Attacks on a city or a camp remove it, while attacks on the
// wonder or a lair leave it in place.
TEST_F(WorldMapMessagesTest, AttacksOnPlayersEndTheOwnProtectionOthersKeepIt)
{
    const struct
    {
        const char* name;
        std::function<MIProtocol*()> make;
        bool endsProtection;
    } cases[] = {
        {"city", [] { return new ProtocolMapAttackCity(cell<WorldMapItemCity>(1, 2), troops(), 7, 0); },
         true},
        {"camp", [] { return new ProtocolMapAttackCamp(cell<WorldMapItemCamp>(1, 2), troops(), 7); }, true},
        {"wonder", [] { return new ProtocolMapAttackWonder(troops(), 0); }, false},
        {"lair", [] { return new ProtocolMapAttackLair(cell<WorldMapItemLair>(1, 2), troops()); }, false},
    };
    for (const auto& c : cases) {
        // Runs each case with a protection still active and with one that ended a minute ago; the
        // outcome must not depend on the time left.
        for (int64_t msLeft : {60000LL, -60000LL}) {
            installPlayer();
            // The player from the run before is no longer the shared one, so the pointer is
            // renewed before boosts are added to it.
            player = Player::sharedPlayer();
            addBoost(34, msLeft);
            // A boost of another type as a control: it must survive each attack.
            addBoost(12, 60000);
            MIProtocol* attack = c.make();
            deliverReply(attack, marchReply());
            ASSERT_EQ(attack->getResult(), 0) << c.name;
            EXPECT_EQ(player->getBoost(34) == nullptr, c.endsProtection) << c.name << " " << msLeft;
            EXPECT_NE(player->getBoost(12), nullptr) << c.name;
            attack->release();
        }
    }
}

TEST_F(WorldMapMessagesTest, NoLairTimesLeftSetsThemToZero)
{
    player->setLairAttackTimes(3);
    auto* attack = new ProtocolMapAttackLair(cell<WorldMapItemLair>(1, 2), troops());
    // The refusal has no body; the code alone takes the count from 3 to 0.
    deliverFailure(attack, 20013);
    EXPECT_EQ(attack->getErrorCode(), 20013);
    EXPECT_EQ(player->getLairAttackTimes(), 0);
    attack->release();
}

TEST_F(WorldMapMessagesTest, TheScoutSpendsTwoAmountsAndAddsItsMarchOrTakesTheShortAmount)
{
    auto* scout = new ProtocolMapScout(nullptr, -1);
    // The second amount is written out as property 800001 with a 64-bit value, and it lands in the
    // stored food.
    deliverReply(scout, Wire().add(gold(400)).i32(800001).i64(1234).add(march(32, 5, 1, 2)));
    ASSERT_EQ(scout->getResult(), 0);
    EXPECT_EQ(player->getGold(), 400);
    EXPECT_EQ(player->getStoredFood(), 1234);
    ASSERT_NE(scout->getMarch(), nullptr);
    EXPECT_EQ(player->getPendingOrders()->count(), 1u);
    scout->release();

    auto* refused = new ProtocolMapScout(cell<WorldMapItemCity>(1, 2), 7);
    // For a scout, error 20013 carries the player's current amount, here gold 15, whereas for a
    // lair attack the same code means that no times are left.
    deliverFailure(refused, 20013, gold(15));
    EXPECT_EQ(refused->getErrorCode(), 20013);
    EXPECT_EQ(player->getGold(), 15);
    EXPECT_EQ(refused->getMarch(), nullptr);
    refused->release();
}

TEST_F(WorldMapMessagesTest, TheOwnerQueryRefreshesTheSummaryInPlace)
{
    Player* owner = Player::create();
    auto* query = new ProtocolMapPlayerQuery(cell<WorldMapItemCity>(1, 2), owner);
    deliverReply(query, Wire().add(summary(7, "Alice")).str("Wolves").i64(123456).i64(60000));
    ASSERT_EQ(query->getResult(), 0);
    EXPECT_EQ(owner->getPlayerId(), 7);
    EXPECT_EQ(owner->getPower(), 123456);
    // The reply gives the time left, and the model keeps the moment it ends.
    EXPECT_EQ(owner->getAttackCooldownEndTime(), now() + 60000);
    EXPECT_EQ(query->getOwner(), owner);
    query->release();
    owner->release();
}

TEST_F(WorldMapMessagesTest, TheTeleportMovesTheCityAndRefillsAWindowInPlace)
{
    WorldMap* window = WorldMap::create();
    // The origin is set by hand because the teleport refills the window where it stands. A map
    // query for (105, 207) would move it to (90, 190) instead.
    window->setOriginRow(100);
    window->setOriginColumn(200);
    auto* teleport = new ProtocolMapTeleport(window, 105, 207);
    // The new row and column follow two leading numbers; the window's blocks come only after them.
    Wire reply = Wire().i32(300).i32(4).i32(105).i32(207);
    // Cell (105, 207) lies in the first block, which covers rows 100 to 109 and columns 200 to
    // 209.
    reply.i32(1).add(city(105, 207));
    for (int i = 0; i < 8; ++i) reply.i32(0);
    reply.i32(0);
    deliverReply(teleport, reply);
    ASSERT_EQ(teleport->getResult(), 0);
    EXPECT_EQ(player->getCityY(), 105);
    EXPECT_EQ(player->getCityX(), 207);
    EXPECT_EQ(window->getOriginRow(), 100);
    EXPECT_EQ(window->getOriginColumn(), 200);
    EXPECT_EQ(window->getItem(105, 207)->getType(), 0);
    teleport->release();
    window->release();

    auto* random = new ProtocolMapTeleport(nullptr, -1, -1);
    // Without a window the reply ends after the place, and the place is the server's choice, not
    // the -1 values passed in.
    deliverReply(random, Wire().i32(300).i32(3).i32(9).i32(8));
    ASSERT_EQ(random->getResult(), 0);
    EXPECT_EQ(player->getCityY(), 9);
    EXPECT_EQ(player->getCityX(), 8);
    random->release();
}

TEST_F(WorldMapMessagesTest, ATeleportCutInsideTheWindowLeavesTheCityWhereItWas)
{
    player->setCityY(1);
    player->setCityX(2);
    WorldMap* window = WorldMap::create();
    window->setOriginRow(100);
    window->setOriginColumn(200);
    auto* teleport = new ProtocolMapTeleport(window, 105, 207);
    window->release();
    const Wire reply = Wire().i32(300).i32(4).i32(105).i32(207).i32(1).add(city(105, 207));
    // One byte is missing from the city record in the first block. The new place was read before
    // that, but the player must keep the old one.
    deliverReply(teleport, reply, reply.size() - 1);
    EXPECT_NE(teleport->getResult(), 0);
    EXPECT_EQ(player->getCityY(), 1);
    EXPECT_EQ(player->getCityX(), 2);
    teleport->release();
}

TEST_F(ProtocolRoundTripTest, AMarchGoesOutAndItsRefusalReachesTheModel)
{
    Player* player = Player::create();
    Player::setSharedPlayer(player);
    giveHero(player);
    // The shared player slot holds its own reference, so the pointer stays usable after this
    // release.
    player->release();
    player->setLairAttackTimes(5);
    // This fixture loads no sample data, so the target and the troops are null and encode as -1,
    // -1 and no troops.
    auto* attack = new ProtocolMapAttackLair(nullptr, nullptr);
    // Sending uses up the creating reference; this second one keeps the request alive for the
    // checks after the reply.
    attack->retain();
    const LoopbackServer::Frame frame = send(attack);
    EXPECT_EQ(frame.payload, expectedRequest(40611, Wire().i32(-1).i32(-1).i32(0)));
    server.errorReply(frame.serial, 20013);
    // The refusal is handled while the loop is pumped, so the model may be read only once this
    // line has been logged.
    ASSERT_TRUE(pumpUntilLogged("reply 40611 failed"));
    EXPECT_EQ(attack->getErrorCode(), 20013);
    EXPECT_EQ(player->getLairAttackTimes(), 0);
    attack->release();
}

TEST_F(WorldMapMessagesTest, AFightReportHoldsLootAmountsToThirtyTwoBitsWithoutWrapping)
{
    CCArray* loot = CCArray::create();
    auto addResource = [&](int32_t property, int64_t amount) {
        auto* reward = new RewardResource();
        reward->setPropertyId(property);
        reward->setResourceAmount(amount);
        loot->addObject(reward);
        reward->release();
    };
    // 3000000000 is above 2147483647, the largest signed 32-bit value, so it is written as
    // 0x7fffffff; a plain cast would turn it negative.
    addResource(800001, 3000000000LL);
    addResource(800002, 123);
    auto* item = new RewardItem();
    item->setItem(ItemCache::sharedItemCache()->getItem(100));
    item->setItemAmount(3);
    loot->addObject(item);
    item->release();
    auto* craft = new RewardGearCraft();
    craft->setGearCraftId(7);
    craft->setCraftAmount(2);
    loot->addObject(craft);
    craft->release();
    auto* gear = new RewardGear();
    loot->addObject(gear);  // gear never drops on the floor and is left out
    gear->release();

    FightReport report;
    report.strength = 9000000000LL;
    report.strengthCounterpart = -5;
    report.progressPercent = 66;
    report.killedEnemyValue = 4200;
    report.loot = loot;
    auto* buffer = new MISocketBuffer(64);
    report.write(buffer);
    // The buffer is sized from the written length, so extra bytes at the end would also fail the
    // comparison.
    std::vector<uint8_t> bytes(static_cast<size_t>(buffer->getLength()));
    buffer->readBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    buffer->release();
    // The count is 4 although the array holds five rewards, because the gear is not counted
    // either.
    Wire expected = Wire().i64(9000000000LL).i64(-5).i32(66).i64(4200).i32(4);
    // Each entry is a kind, an id and an amount: kind 1 is a resource, 2 an item and 3 a gear
    // craft.
    expected.i32(1).i32(800001).i32(0x7fffffff).i32(1).i32(800002).i32(123);
    expected.i32(2).i32(100).i32(3).i32(3).i32(7).i32(2);
    EXPECT_EQ(bytes, expected.bytes());

    FightReport empty;
    auto* none = new MISocketBuffer(64);
    empty.write(none);
    // A report whose loot was not set still writes its five fixed fields, the last being the loot
    // count: 32 bytes in total.
    EXPECT_EQ(none->getLength(), 8 + 8 + 4 + 8 + 4);
    none->release();
}

TEST_F(WorldMapMessagesTest, BookmarksAreReplacedFromTheListAndDeletedByPlace)
{
    auto* query = new ProtocolMapBookmarkQuery();
    deliverReply(query,
                 Wire().i32(3).str("home").i32(1).i32(2).str("mine").i32(3).i32(4).str("twin").i32(3).i32(4));
    ASSERT_EQ(query->getResult(), 0);
    ASSERT_EQ(player->getBookmarks()->count(), 3u);
    query->release();

    // Two bookmarks share the place (3, 4). Only the first of them, "mine", goes, so "twin" moves
    // up to index 1.
    auto* remove = new ProtocolMapBookmarkDelete(3, 4);
    deliverReply(remove);
    ASSERT_EQ(remove->getResult(), 0);
    ASSERT_EQ(player->getBookmarks()->count(), 2u);
    EXPECT_STREQ(
        static_cast<WorldMapBookmark*>(player->getBookmarks()->objectAtIndex(1))->getName()->getCString(),
        "twin");
    remove->release();
}

}  // namespace
