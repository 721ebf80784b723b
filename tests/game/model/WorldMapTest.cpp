/*
 * Exercises the client's world map: the window of cells it keeps, the aligned origins it is placed
 * at, the items and marches a server reply puts into it, and bookmarks and single places. The
 * fixture rewrites map settings in the sample game data and loads the caches before a map is
 * created, because the map takes its dimensions from them. Tests build replies field by field with
 * Wire, pass them on as a socket buffer and then look cells up by world row and column. Maps,
 * items and buffers are reference counted, so a test releases what it created or was handed.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/EffectData.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "data/map/MapLair.h"
#include "data/map/MapLairCache.h"
#include "game/data/DataTestSupport.h"
#include "game/model/ModelTestSupport.h"
#include "model/map/WorldMap.h"
#include "model/map/WorldMapBookmark.h"
#include "model/map/WorldMapCoord.h"
#include "model/map/WorldMapItemCamp.h"
#include "model/map/WorldMapItemCity.h"
#include "model/map/WorldMapItemLair.h"
#include "model/map/WorldMapItemResource.h"
#include "model/orders/PendingOrderTroopMarch.h"

namespace {

// A player summary: id, wonder title, name, extra text, gold charged, city row and column,
// then the hero's id, level and captured flag.
Wire summary(int64_t id, const std::string& name)
{
    // Apart from the id and the name the fields are fixed. The id matters: whether a city or camp
    // counts as the player's own depends on it.
    return Wire().i64(id).i32(0).str(name).str("").i32(0).i32(1).i32(2).i32(0).i32(0).i32(0);
}

// A record of type -1, the type vacant land reports, with level 0. The reply below uses it for a
// cell that a later record overwrites and for one outside the window.
Wire vacant(int32_t row, int32_t column)
{
    return Wire().i32(-1).i32(row).i32(column).i32(0);
}

// A march of a player towards a cell: 1 s out, 100 s there, 1 s back, elapsed ms into it.
Wire march(int32_t orderId, int64_t ownerId, int32_t row, int32_t column, int64_t elapsed, int32_t stage = 2)
{
    // Equals the three legs written below, 1000 + 100000 + 1000. The record carries the time left,
    // so 52000 ms elapsed goes out as 50000 remaining.
    const int64_t duration = 102000;
    Wire wire;
    wire.i32(3).i32(orderId).i64(duration - elapsed).i64(duration).i32(0);
    wire.i32(2).i32(0).i32(0).i32(row).i32(column);
    // Elapsed time alone does not settle the phase: with stage 2 a march 52000 ms in reads back as
    // phase 3, while with stage 1 one 30000 ms in reads back as phase 2, though both are past
    // their first second.
    wire.i64(0).i64(1000).i64(100000).i64(1000).i32(stage).i64(0).i32(-1);
    return wire.add(summary(ownerId, "Owner"));
}

// Sets the value of an attribute the text holds once.
void setAttribute(std::string& text, const std::string& name, const std::string& value)
{
    // The leading space and the trailing =" make this match a whole attribute name, not the tail
    // or the start of a longer one.
    const size_t start = text.find(" " + name + "=\"");
    // ASSERT_NE returns from this helper alone, so the text stays unchanged and the caller carries
    // on with the test marked as failed.
    ASSERT_NE(start, std::string::npos) << name;
    // The 3 covers the space, the equals sign and the opening quote, so this is the first
    // character of the value; the replacement stops before the closing quote.
    const size_t from = start + name.size() + 3;
    text.replace(from, text.find('"', from) - from, value);
}

// A world of 1000 cells a side seen through 3 x 3 blocks of 10 cells.
class WorldMapTest : public ModelTest
{
protected:
    // The edited file has to be in the bundle before GameData loads, and GameData has to be loaded
    // before a test creates a map. Three blocks of 10 cells give a window of 30 rows and 30
    // columns.
    WorldMapTest()
    {
        std::string data = SampleBundle::sampleFile("gamedata.xml");
        setAttribute(data, "world_map_size", "1000");
        setAttribute(data, "world_map_tile_size", "10");
        setAttribute(data, "world_map_query_tile_row_count", "3");
        setAttribute(data, "world_map_query_tile_column_count", "3");
        bundle.download("gamedata.xml", data);
        GameData::sharedGameData()->load();
        StringResCache::sharedStringResCache()->load();
        MapLairCache::sharedMapLairCache()->load();
    }
    ~WorldMapTest() override
    {
        // The shared caches outlive a test unless purged, and the shrunken map settings would then
        // reach the next one. The body runs before the bundle member is destroyed.
        MapLairCache::purgeSharedMapLairCache();
        StringResCache::purgeSharedStringResCache();
        GameData::purgeSharedGameData();
    }

    SampleBundle bundle;

    // A window at origin (40, 40) filled from a reply.
    WorldMap* readMap(const Wire& reply)
    {
        // The caller owns the returned map and must release it. Cell 57 lies in the block starting
        // at 50, and the origin is one block earlier, so the window covers rows and columns 40 to
        // 69.
        WorldMap* map = WorldMap::create();
        map->setOriginRow(map->getAlignedOriginRow(57));
        map->setOriginColumn(map->getAlignedOriginColumn(57));
        MISocketBuffer* buffer = reply.buffer();
        EXPECT_TRUE(map->readFromBuffer(buffer));
        // Nothing may be left over: a record read with a field too few would shift the ones behind
        // it or leave bytes here.
        EXPECT_EQ(buffer->getRemaining(), 0);
        buffer->release();
        return map;
    }

    // Nine blocks: a city, a food site written twice, a lair, the player's camp, an item out of
    // the window; then three marches.
    static Wire reply()
    {
        Wire wire;
        // Each of the nine blocks starts with its item count, so empty blocks still need their 0.
        // The counts here are 2, 2, 0, 0, 1, 0, 0, 0, 1, followed by the number of marches.
        wire.i32(2);
        wire.i32(0).i32(45).i32(47).i32(4).add(summary(7, "Alice")).i64(60000).i64(0);
        // The same cell appears again in the next block as a food site, which has to win because
        // it is read later.
        wire.add(vacant(41, 55));
        wire.i32(2).i32(1).i32(41).i32(55).i32(3).i32(800001).i64(9000);
        wire.add(vacant(70, 40));  // a block past the window
        wire.i32(0);
        wire.i32(0);
        wire.i32(1).i32(2).i32(60).i32(60).i32(2).i32(1).i32(1);
        wire.i32(0);
        wire.i32(0);
        wire.i32(0);
        wire.i32(1).i32(3).i32(69).i32(69).i32(1).add(summary(42, "Me")).i32(77);
        wire.i32(3);
        wire.add(march(11, 7, 60, 60, 52000));     // staying at the lair
        wire.add(march(12, 8, 60, 60, 30000, 1));  // arrived, waiting for the server
        wire.add(march(13, 9, 45, 47, 500));       // still moving out
        return wire;
    }
};

// The origin is the start of the cell's block less one block, held between 0 and 970, the last
// origin at which 30 cells fit into 1000.
TEST_F(WorldMapTest, OriginsAlignOneBlockBeforeTheCellWithinTheWorld)
{
    WorldMap* map = WorldMap::create();
    EXPECT_EQ(map->getRowCount(), 30);
    EXPECT_EQ(map->getColumnCount(), 30);
    EXPECT_EQ(map->getOriginRow(), -1);
    EXPECT_EQ(map->getMaxRow(), 1000);
    // For 25 the block starts at 20 and the origin is 10. For 5 the result would be -10 and
    // becomes 0; for 995 it would be 980 and becomes 970. 975 gives 960, just below the limit.
    const int32_t cases[][2] = {{57, 40}, {5, 0},     {0, 0},     {10, 0},
                                {25, 10}, {995, 970}, {975, 960}, {1000, 970}};
    for (const auto& c : cases) {
        EXPECT_EQ(map->getAlignedOriginRow(c[0]), c[1]) << c[0];
        EXPECT_EQ(map->getAlignedOriginColumn(c[0]), c[1]) << c[0];
    }
    map->release();
}

// Items land by the row and column in their own record, and the class of the item follows from the
// record's type: 0 city, 1 resource site, 2 lair, 3 camp.
TEST_F(WorldMapTest, AReplyFillsTheWindowByEachItemsCell)
{
    Player* me = installPlayer();
    me->setPlayerId(42);
    WorldMap* map = readMap(reply());
    EXPECT_EQ(map->getOriginRow(), 40);
    EXPECT_EQ(map->getOriginColumn(), 40);

    auto* city = dynamic_cast<WorldMapItemCity*>(map->getItem(45, 47));
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->getLevel(), 4);
    EXPECT_STREQ(city->getTitle()->getCString(), "Alice");
    EXPECT_STREQ(city->getOwnerName(), "Alice");
    EXPECT_STREQ(city->getImageName(), "map_item_city_0.png");
    // The record holds the protection as time left; the item turns it into an end time by adding
    // the current clock.
    EXPECT_EQ(city->getProtectionEndTime(), now() + 60000);

    // The later record of a cell stays.
    auto* food = dynamic_cast<WorldMapItemResource*>(map->getItem(41, 55));
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->getAmount(), 9000);
    EXPECT_STREQ(food->getTitle()->getCString(), "Farm Lv3");
    EXPECT_STREQ(food->getImageName(), "map_item_farm_0.png");

    auto* lair = dynamic_cast<WorldMapItemLair*>(map->getItem(60, 60));
    ASSERT_NE(lair, nullptr);
    ASSERT_NE(lair->getMapLair(), nullptr);
    EXPECT_EQ(lair->getClearCount(), 1);
    EXPECT_STREQ(lair->getImageName(), "lair_goblin_camp.png");
    EXPECT_STREQ(lair->getTitle()->getCString(),
                 (std::string(lair->getMapLair()->getName()->getCString()) + " Lv2").c_str());

    auto* camp = dynamic_cast<WorldMapItemCamp*>(map->getItem(69, 69));
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(camp->getCampValue(), 77);
    EXPECT_STREQ(camp->getImageName(), "map_item_self_camp_0.png");
    // The camp reports an empty owner name although its record carries the name "Me".
    EXPECT_STREQ(camp->getOwnerName(), "");
    // The image is chosen when asked for, by comparing the owner with the current player, so
    // changing the player's id changes the picture of an item already read.
    me->setPlayerId(43);
    EXPECT_STREQ(camp->getImageName(), "map_item_other_camp_0.png");

    // Every other cell is vacant land at its own world place; past the window there is none.
    WorldMapItem* land = map->getItem(40, 40);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->getType(), -1);
    EXPECT_EQ(land->getRow(), 40);
    EXPECT_EQ(land->getColumn(), 40);
    EXPECT_EQ(land->getImageName(), nullptr);
    EXPECT_STREQ(land->getTitle()->getCString(), "Vacant Land");
    // One step past each of the four edges: the window holds 40 to 69 in both directions.
    for (const auto& cell : {std::pair{70, 40}, std::pair{39, 40}, std::pair{40, 70}, std::pair{40, 39}})
        EXPECT_EQ(map->getItem(cell.first, cell.second), nullptr) << cell.first << "," << cell.second;
    EXPECT_NE(map->getItem(69, 59), nullptr);

    // The test keeps its own reference until the comparison is done and gives it up afterwards.
    WorldMapItem* other = WorldMapItem::create(69, 59);
    map->setItem(69, 59, other);
    map->setItem(70, 59, other);  // outside: left alone
    EXPECT_EQ(map->getItem(69, 59), other);
    other->release();
    map->release();
}

// Moving the origin from 40 to 60 makes the windows overlap in rows and columns 60 to 69. What the
// old window held there must not survive the next reply.
TEST_F(WorldMapTest, AMovedOriginReadsTheNextReplyInPlace)
{
    WorldMap* map = readMap(reply());
    map->setOriginRow(map->getAlignedOriginRow(75));
    map->setOriginColumn(map->getAlignedOriginColumn(75));
    Wire next;
    // The city sits in the last row of the window but is sent in the first block, so its place has
    // to come from the record and not from the block's position.
    next.i32(1).i32(0).i32(89).i32(60).i32(1).add(summary(5, "Bob")).i64(0).i64(0);
    for (int block = 1; block < 9; ++block) next.i32(0);
    next.i32(0);
    MISocketBuffer* buffer = next.buffer();
    ASSERT_TRUE(map->readFromBuffer(buffer));
    buffer->release();
    EXPECT_EQ(map->getOriginRow(), 60);
    EXPECT_EQ(map->getOriginColumn(), 60);
    EXPECT_EQ(map->getItem(45, 47), nullptr);
    ASSERT_NE(map->getItem(60, 60), nullptr);
    EXPECT_EQ(map->getItem(60, 60)->getType(), -1);  // the lair was not sent again
    EXPECT_EQ(map->getItem(60, 60)->getRow(), 60);
    ASSERT_NE(map->getItem(89, 60), nullptr);
    EXPECT_STREQ(map->getItem(89, 60)->getTitle()->getCString(), "Bob");
    EXPECT_EQ(map->getMarches()->count(), 0u);
    map->release();
}

// A march is identified by order id and owner id together, so 11 with owner 8 finds nothing
// although order 11 exists.
TEST_F(WorldMapTest, MarchesAreFoundByIdAndByTheCellTheyStandOn)
{
    WorldMap* map = readMap(reply());
    ASSERT_EQ(map->getMarches()->count(), 3u);
    PendingOrderTroopMarch* staying = map->getMarch(11, 7);
    PendingOrderTroopMarch* waiting = map->getMarch(12, 8);
    ASSERT_NE(staying, nullptr);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(map->getMarch(11, 8), nullptr);
    EXPECT_EQ(map->getMarch(14, 7), nullptr);
    EXPECT_EQ(staying->getPhase(), 3);
    EXPECT_EQ(waiting->getPhase(), 2);

    EXPECT_EQ(map->getMarchStayingAt(60, 60, nullptr), staying);
    // The last argument is the march to continue after: null yields the first one standing on the
    // cell, and passing that one yields the next.
    EXPECT_EQ(map->getMarchStayingAt(60, 60, staying), waiting);
    EXPECT_EQ(map->getMarchAtTarget(60, 60), staying);
    EXPECT_EQ(map->getMarchStayingAt(45, 47, nullptr), nullptr);  // still on its way
    EXPECT_EQ(map->getMarchAtTarget(45, 47), nullptr);

    // Marks are set on two items and on a march so that clearDisplayMarks has both kinds to reset;
    // for the march's phases the cleared value is -1.
    map->getItem(45, 47)->setShown(true);
    map->getItem(41, 55)->setVisible(true);
    staying->setShownPhase(3);
    staying->setRoutePhase(1);
    map->clearDisplayMarks();
    EXPECT_FALSE(map->getItem(45, 47)->isShown());
    EXPECT_FALSE(map->getItem(41, 55)->isVisible());
    EXPECT_EQ(staying->getShownPhase(), -1);
    EXPECT_EQ(staying->getRoutePhase(), -1);
    map->release();
}

// Another player's city is judged by the end times in its record, the player's own by the boosts
// the player holds.
TEST_F(WorldMapTest, CitiesAreProtectedByTheirOwnersBoostOrTheirEndTime)
{
    Player* me = installPlayer();
    me->setPlayerId(42);
    // Builds a city from a type 0 record, which is what makes the cast hold. The last two values
    // are times left in ms, and the caller releases the city.
    const auto cityOf = [](int64_t ownerId, int64_t protection, int64_t scoutImmunity) {
        Wire record =
            Wire().i32(0).i32(1).i32(1).i32(1).add(summary(ownerId, "C")).i64(protection).i64(scoutImmunity);
        MISocketBuffer* buffer = record.buffer();
        auto* city = static_cast<WorldMapItemCity*>(WorldMapItem::createFromBuffer(buffer));
        buffer->release();
        return city;
    };
    // The effect record carries its type and the time left. The local reference is dropped once
    // the player has been given the boost.
    const auto boost = [me](int32_t type, int64_t remaining) {
        auto* effect = new EffectData();
        MISocketBuffer* buffer = Wire().i32(type).i32(0).i32(0).i64(remaining).buffer();
        effect->readFromBuffer(buffer);
        buffer->release();
        me->addBoost(effect);
        effect->release();
    };

    WorldMapItemCity* other = cityOf(7, 1000, 0);
    WorldMapItemCity* mine = cityOf(42, 1000, 1000);  // the own city ignores its end times
    EXPECT_TRUE(other->isProtected());
    EXPECT_FALSE(other->isScoutImmune());
    EXPECT_FALSE(mine->isProtected());
    EXPECT_FALSE(mine->isScoutImmune());
    boost(34, 5000);
    boost(26, 500);
    EXPECT_TRUE(mine->isProtected());
    EXPECT_TRUE(mine->isScoutImmune());
    // At exactly 1000 ms the other city's protection is over, so the end time itself no longer
    // counts. The own city's boost 34 of 5000 ms still protects it, while boost 26 of 500 ms has
    // run out.
    advanceMillis(1000);
    EXPECT_FALSE(other->isProtected());
    EXPECT_TRUE(mine->isProtected());
    EXPECT_FALSE(mine->isScoutImmune());
    other->release();
    mine->release();

    // A site of no known resource has neither image nor title.
    MISocketBuffer* buffer = Wire().i32(1).i32(1).i32(1).i32(1).i32(800000).i64(1).buffer();
    WorldMapItem* site = WorldMapItem::createFromBuffer(buffer);
    buffer->release();
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->getImageName(), nullptr);
    EXPECT_EQ(site->getTitle(), nullptr);
    site->release();
}

// A reply that fails to read must leave items and marches as they were, so the new contents may
// take effect after a complete read and not while reading.
TEST_F(WorldMapTest, HostileRepliesLeaveTheWindowAsItWas)
{
    WorldMap* map = readMap(reply());
    WorldMapItem* city = map->getItem(45, 47);
    const Wire valid = reply();
    // Tries each shorter prefix of a valid reply, from no bytes at all up to one byte missing,
    // which puts the end inside each kind of field.
    for (size_t cut = 0; cut < valid.size(); ++cut) {
        MISocketBuffer* buffer = valid.buffer(cut);
        EXPECT_FALSE(map->readFromBuffer(buffer)) << cut;
        buffer->release();
    }
    // The first claims 2147483647 items in its first block. The second has a negative item count
    // in its second block and a march count of 1 << 30, with no data behind either.
    const Wire huge[] = {Wire().i32(0x7fffffff),
                         Wire().i32(0).i32(-3).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1 << 30)};
    for (const Wire& wire : huge) {
        MISocketBuffer* buffer = wire.buffer();
        EXPECT_FALSE(map->readFromBuffer(buffer));
        buffer->release();
    }
    // Compares the pointer, so even an equal city read anew in its place would fail.
    EXPECT_EQ(map->getItem(45, 47), city);
    EXPECT_EQ(map->getMarches()->count(), 3u);
    map->release();
}

TEST_F(WorldMapTest, BookmarksAndPlacesKeepRowAndColumn)
{
    const Wire record = Wire().str("Home").i32(12).i32(34);
    WorldMapBookmark* mark = WorldMapBookmark::create();
    MISocketBuffer* buffer = record.buffer();
    ASSERT_TRUE(mark->readFromBuffer(buffer));
    buffer->release();
    EXPECT_STREQ(mark->getName()->getCString(), "Home");
    EXPECT_EQ(mark->getRow(), 12);
    EXPECT_EQ(mark->getColumn(), 34);
    for (size_t cut = 0; cut < record.size(); ++cut) {
        buffer = record.buffer(cut);
        // A fresh bookmark per cut keeps a value from an earlier attempt out of the next one.
        WorldMapBookmark* cutMark = WorldMapBookmark::create();
        EXPECT_FALSE(cutMark->readFromBuffer(buffer)) << cut;
        cutMark->release();
        buffer->release();
    }
    mark->release();
    WorldMapCoord* place = WorldMapCoord::create(5, 6);
    EXPECT_EQ(place->getRow(), 5);
    EXPECT_EQ(place->getColumn(), 6);
    place->release();
}

}  // namespace
