/*
 * Checks the world map requests against a local server: the window of cells, city owners,
 * bookmarks, teleports, wonder titles and contacts. Each test starts the server, registers a
 * player of its own and then sends hand-built request bytes through exchange, while the matching
 * protocol object reads the reply into the client's model. The assertions read that model, so they
 * cover both the server's answer and the client's decoding of it. Two tests stop and start the
 * server in between, after which the player must log in again and pointers from the earlier login
 * are replaced. Maps and players made through the fixture live until the test ends, so cells taken
 * from an older window can still name a place later on.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "MapServerTest.h"
#include "model/map/WorldMapBookmark.h"
#include "model/map/WorldMapItemCity.h"
#include "model/map/WorldMapItemResource.h"
#include "protocol/city/ProtocolBuildingQueryWonderTitle.h"
#include "protocol/mail/ProtocolAddContact.h"
#include "protocol/map/ProtocolMapBookmarkDelete.h"
#include "protocol/map/ProtocolMapBookmarkQuery.h"
#include "protocol/map/ProtocolMapBookmarkSave.h"
#include "protocol/map/ProtocolMapPlayerQuery.h"
#include "protocol/map/ProtocolMapTeleport.h"

namespace {

using MapFamilyTest = MapServerTest;

// Every cell that is not vacant land, by place, as (type, level).
std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> itemsOf(WorldMap* map)
{
    // Keys are world coordinates, not offsets into the window, because both loops start at the
    // map's origin. Plain numbers are kept instead of item pointers, so two separately read
    // windows can be compared with ==.
    std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> items;
    for (int32_t r = map->getOriginRow(); r < map->getOriginRow() + map->getRowCount(); ++r) {
        for (int32_t c = map->getOriginColumn(); c < map->getOriginColumn() + map->getColumnCount(); ++c) {
            WorldMapItem* item = map->getItem(r, c);
            if (item != nullptr && item->getType() >= 0) items[{r, c}] = {item->getType(), item->getLevel()};
        }
    }
    return items;
}

int32_t bookmarkCount(Player* player)
{
    return static_cast<int32_t>(player->getBookmarks()->count());
}

// Reads the window around the new city, then reads the same place after a restart and expects an
// identical set of cells.
TEST_F(MapFamilyTest, TheWindowShowsTheCityAndTheSameSeededWorldInsideItsEdges)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("m"));
    ASSERT_NE(player, nullptr);
    // The city's Y is the map's row and its X the column; swapping them would aim the window at
    // another place.
    const int32_t row = player->getCityY();
    const int32_t column = player->getCityX();

    WorldMap* map = window(row, column);
    ASSERT_NE(map, nullptr);
    // The cast gives null both for an empty cell and for a cell of another type, so one assertion
    // covers the two.
    auto* city = dynamic_cast<WorldMapItemCity*>(map->getItem(row, column));
    ASSERT_NE(city, nullptr);
    ASSERT_NE(city->getOwner(), nullptr);
    EXPECT_EQ(city->getOwner()->getPlayerId(), player->getPlayerId());

    const auto items = itemsOf(map);
    std::map<int32_t, int> kinds;
    for (const auto& [place, item] : items) {
        ++kinds[item.first];
        // The world has 800 rows and 800 columns, so 799 is the last valid index and a window near
        // an edge must not report cells beyond it.
        EXPECT_TRUE(place.first >= 0 && place.first < 800 && place.second >= 0 && place.second < 800);
        EXPECT_TRUE(item.second >= 1 && item.second <= 5);
    }
    // Indexing creates a zero for a type that was never counted, so a missing type fails the
    // comparison instead of throwing. At least two cells of each type are needed.
    for (int32_t type : {0, 1, 2, 3}) EXPECT_GT(kinds[type], 1) << "type " << type;

    // Windows at the world's far corner and at hostile places read whole; the same world shows
    // again after a restart.
    for (const auto& [r, c] : std::vector<std::pair<int32_t, int32_t>>{{799, 799}, {INT32_MIN, INT32_MAX}}) {
        SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
        EXPECT_NE(window(r, c), nullptr);
    }
    stop();
    start();
    ASSERT_NE(logIn(channelLogin("m")), nullptr);
    WorldMap* again = window(row, column);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(itemsOf(again), items);
}

TEST_F(MapFamilyTest, APlayersCityStandsAtItsStrongholdsLevelAndHisSummaryCountsHisPower)
{
    ASSERT_FALSE(data.failed);
    start(true);
    Player* player = logIn(channelRegister("levels"));
    ASSERT_NE(player, nullptr);
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    std::map<std::string, int32_t> levels;
    WorldMapItemCity* bertolf = nullptr;
    for (int32_t r = map->getOriginRow(); r < map->getOriginRow() + map->getRowCount(); ++r) {
        for (int32_t c = map->getOriginColumn(); c < map->getOriginColumn() + map->getColumnCount(); ++c) {
            auto* city = dynamic_cast<WorldMapItemCity*>(map->getItem(r, c));
            // A std::string must not be built from a null pointer, so cities without an owner or a
            // name are skipped first.
            if (city == nullptr || city->getOwner() == nullptr || city->getOwner()->getName() == nullptr) continue;
            const std::string name = city->getOwner()->getName()->getCString();
            levels[name] = city->getLevel();
            if (name == "Bertolf") bertolf = city;
        }
    }
    // The server's neighbours keep strongholds of levels 3, 2 and 1; a new city's is at 1.
    const std::map<std::string, int32_t> expected = {
        {"Bertolf", 3}, {"Ysolde", 2}, {"Garrick", 2}, {"Wenna", 1}, {player->getName()->getCString(), 1}};
    for (const auto& [name, level] : expected) {
        SCOPED_TRACE(name);
        // This has to come before the lookup below, since operator[] would quietly insert level 0
        // for a missing name.
        ASSERT_EQ(levels.count(name), 1u);
        EXPECT_EQ(levels[name], level);
    }

    // His popup's summary names his alliance and counts his power.
    ASSERT_NE(bertolf, nullptr);
    // A blank player carrying nothing but the id, so the alliance name and the power checked below
    // are what the reply filled in.
    Player* owner = held(Player::create());
    owner->setPlayerId(bertolf->getOwner()->getPlayerId());
    auto* query = new ProtocolMapPlayerQuery(bertolf, owner);
    EXPECT_TRUE(exchange(query, Wire().i32(40606).i64(owner->getPlayerId())));
    EXPECT_EQ(query->getResult(), 0);
    query->release();
    ASSERT_NE(owner->getAllianceName(), nullptr);
    EXPECT_STREQ(owner->getAllianceName()->getCString(), "Iron Vale");
    EXPECT_GT(owner->getPower(), player->calculatePower());
}

// Saves five bookmarks, of which three are accepted, removes one and then looks at the list again
// after a restart and from a second account.
TEST_F(MapFamilyTest, BookmarksAreKeptPerPlayerAcrossARestart)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("b"));
    ASSERT_NE(player, nullptr);

    struct Case
    {
        const char* alias;
        int32_t row;
        int32_t column;
        int32_t result;
    };
    // The third case repeats the place of the first and is still accepted, so one place can hold
    // two bookmarks. Rows 800 and -1 lie just outside the world and are refused with result 1.
    for (const Case& c : {Case{"home", 10, 20, 0}, Case{"mine", 30, 40, 0}, Case{"again", 10, 20, 0},
                          Case{"outside", 800, 5, 1}, Case{"negative", -1, 5, 1}}) {
        SCOPED_TRACE(c.alias);
        auto* save = new ProtocolMapBookmarkSave(c.alias, c.row, c.column);
        EXPECT_TRUE(exchange(save, Wire().i32(40602).str(c.alias).i32(c.row).i32(c.column)));
        EXPECT_EQ(save->getResult(), c.result);
        save->release();
    }
    // Captures player by reference, so assigning player later changes whose bookmarks are counted.
    // The checks after the restart and for the second account depend on that.
    auto list = [&] {
        auto* query = new ProtocolMapBookmarkQuery();
        EXPECT_TRUE(exchange(query, Wire().i32(40603)));
        query->release();
        return bookmarkCount(player);
    };
    EXPECT_EQ(list(), 3);

    // Only the first at a place goes; a place without one is refused.
    for (const auto& [row, column, result] : {std::tuple{10, 20, 0}, std::tuple{99, 99, 1}}) {
        auto* remove = new ProtocolMapBookmarkDelete(row, column);
        EXPECT_TRUE(exchange(remove, Wire().i32(40604).i32(row).i32(column)));
        EXPECT_EQ(remove->getResult(), result);
        remove->release();
    }
    EXPECT_EQ(list(), 2);
    // Of home, mine and again, the deletion took home, so mine at row 30 moves up to index 0 and
    // again stays behind it.
    auto* first = static_cast<WorldMapBookmark*>(player->getBookmarks()->objectAtIndex(0));
    EXPECT_EQ(first->getRow(), 30);

    stop();
    start();
    player = logIn(channelLogin("b"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(list(), 2);
    Player* other = logIn(channelRegister("b2"));
    ASSERT_NE(other, nullptr);
    player = other;
    EXPECT_EQ(list(), 0);
}

TEST_F(MapFamilyTest, OwnersTeleportsTitlesAndContactsAnswerWhatTheMapShows)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("o"));
    ASSERT_NE(player, nullptr);
    const int32_t row = player->getCityY();
    const int32_t column = player->getCityX();
    WorldMap* map = window(row, column);
    ASSERT_NE(map, nullptr);
    auto* lordCity = nearest<WorldMapItemCity>(map, 0, row, column, [&](WorldMapItemCity* c) {
        return c->getOwner()->getPlayerId() != player->getPlayerId();
    });
    ASSERT_NE(lordCity, nullptr);
    const int64_t lord = lordCity->getOwner()->getPlayerId();

    // The owner summary of a city, the player's own and nobody's.
    for (const auto& [id, result] : {std::pair{lord, 0}, std::pair{player->getPlayerId(), 0}, std::pair{int64_t{77}, 1}}) {
        Player* owner = held(Player::create());
        owner->setPlayerId(id);
        auto* query = new ProtocolMapPlayerQuery(lordCity, owner);
        EXPECT_TRUE(exchange(query, Wire().i32(40606).i64(id)));
        EXPECT_EQ(query->getResult(), result);
        if (result == 0) {
            EXPECT_NE(owner->getName(), nullptr);
        }
        query->release();
    }

    // Teleports land only on vacant land inside the world; a random one finds some; the window
    // that came along reads whole. One item of each kind pays for the two that go.
    ServerPlayer& stored = service().player(static_cast<size_t>(service().findPlayerId(player->getPlayerId())));
    stored.items.add(1000, 1);
    stored.items.add(1050, 1);
    WorldMapItem* site = nearest(map, 1, row, column);
    ASSERT_NE(site, nullptr);
    struct Case
    {
        const char* name;
        int32_t row;
        int32_t column;
        int32_t result;
    };
    // The random teleport, asked for with -1 and -1, stands last because it is the only case that
    // moves the city; the refusals before it are tried from the original place.
    const std::vector<Case> cases = {
        {"onto a site", site->getRow(), site->getColumn(), 1},
        {"onto a lord's city", lordCity->getRow(), lordCity->getColumn(), 1},
        {"out of the world", 800, 3, 1},
        {"random", -1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* teleport = new ProtocolMapTeleport(map, c.row, c.column);
        // The last number asks for a window in the reply: 1 here, where a map is passed to be
        // filled, and 0 below, where the map is null.
        EXPECT_TRUE(exchange(teleport, Wire().i32(40616).i32(c.row).i32(c.column).i32(1)));
        EXPECT_EQ(teleport->getResult(), c.result);
        teleport->release();
    }
    EXPECT_FALSE(player->getCityY() == row && player->getCityX() == column);
    WorldMap* there = window(player->getCityY(), player->getCityX());
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(there->getItem(player->getCityY(), player->getCityX())->getType(), 0);
    WorldMap* before = window(row, column);
    ASSERT_NE(before, nullptr);
    // The cell the city left must be vacant land again, type -1, in a freshly read window; the old
    // map object still holds the earlier state.
    EXPECT_EQ(before->getItem(row, column)->getType(), -1);

    // A chosen vacant cell, without a window.
    WorldMapItem* land = nearest(there, -1, player->getCityY() + 3, player->getCityX() + 3);
    ASSERT_NE(land, nullptr);
    auto* chosen = new ProtocolMapTeleport(nullptr, land->getRow(), land->getColumn());
    EXPECT_TRUE(exchange(chosen, Wire().i32(40616).i32(land->getRow()).i32(land->getColumn()).i32(0)));
    EXPECT_EQ(chosen->getResult(), 0);
    chosen->release();
    EXPECT_EQ(player->getCityY(), land->getRow());
    EXPECT_EQ(player->getCityX(), land->getColumn());

    auto* titles = new ProtocolBuildingQueryWonderTitle();
    EXPECT_TRUE(exchange(titles, Wire().i32(40517)));
    EXPECT_EQ(titles->getTitles()->count(), 3u);
    titles->release();

    // The same lord is accepted under kind 1 and then under kind 0, so the kinds do not exclude
    // each other. Kind 2, the player himself and an id nobody has are refused.
    for (const auto& [id, kind, result] : {std::tuple{lord, 1, 0}, std::tuple{lord, 0, 0}, std::tuple{lord, 2, 1},
                                           std::tuple{player->getPlayerId(), 1, 1}, std::tuple{int64_t{77}, 1, 1}}) {
        Player* someone = held(Player::create());
        someone->setPlayerId(id);
        auto* add = new ProtocolAddContact(someone, static_cast<uint8_t>(kind));
        EXPECT_TRUE(exchange(add, Wire().i32(40151).i64(id).i32(kind)));
        EXPECT_EQ(add->getResult(), result) << id << " kind " << kind;
        add->release();
    }
}

}  // namespace
