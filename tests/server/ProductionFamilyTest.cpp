#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

#include "SocketServerTest.h"
#include "protocol/city/ProtocolBuildingAssignWorker.h"
#include "protocol/city/ProtocolBuildingQueryWorker.h"

namespace {

constexpr int64_t kHour = 3600000;

// A new city of the sample bundle: every building at level 1 (stores of 8000 food, 5000 silver,
// 5000 ore and 1000 militia), 5000 food, 5000 silver, 2000 ore and 500 militia, and 20 archers who
// eat 20 food an hour. A miner digs 60 ore an hour, a farmer grows 120 food and an officer raises
// 25 militia in ten hours.
class ProductionFamilyTest : public SocketServerTest
{
protected:
    int32_t assign(int32_t kind, int32_t count)
    {
        return send(new ProtocolBuildingAssignWorker(kind, count), Wire().i32(40506).i32(kind).i32(count));
    }
    // The worker query's reply carries the four stores.
    void query() { ASSERT_EQ(send(new ProtocolBuildingQueryWorker(), Wire().i32(40505)), 0); }
    Player* restart(const std::string& user)
    {
        stop();
        start();
        return logIn(channelLogin(user));
    }
    void setInFile(int64_t playerId, const std::string& assignments)
    {
        stop();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
        const std::string sql = "UPDATE players SET " + assignments + " WHERE id = " + std::to_string(playerId);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
};

TEST_F(ProductionFamilyTest, WorkersFillTheStoresOnTheServersClockAndARestartKeepsWhatTheyMade)
{
    ASSERT_FALSE(data.failed);
    const struct
    {
        const char* name;
        int32_t kind;  // the building that employs them
        int32_t count;
        int64_t food, silver, ore, militia;  // after an hour
    } cases[] = {
        {"five miners", 1, 5, 4980, 5000, 2300, 500},
        {"five farmers, less what the archers eat", 4, 5, 5580, 5000, 2000, 500},
        // 12 an hour: five officers' 125 in ten hours, cut to whole units before the hour.
        {"five officers", 9, 5, 4980, 5000, 2000, 512},
        // The market's store is full from the start.
        {"five merchants", 3, 5, 4980, 5000, 2000, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string user = std::string("p") + std::to_string(c.kind);
        start();
        Player* player = logIn(channelRegister(user));
        ASSERT_NE(player, nullptr);
        ASSERT_EQ(assign(c.kind, c.count), 0);
        serverNow += kHour;
        ASSERT_NO_FATAL_FAILURE(query());
        EXPECT_EQ(player->getFood(), c.food);
        EXPECT_EQ(player->getSilver(), c.silver);
        EXPECT_EQ(player->getOre(), c.ore);
        EXPECT_EQ(player->getMilitia(), c.militia);
        // The file keeps it, and the login record tells it.
        player = restart(user);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->getFood(), c.food);
        EXPECT_EQ(player->getOre(), c.ore);
        EXPECT_EQ(player->getMilitia(), c.militia);
        stop();
    }
}

// Every request counts what was made, and none drops the part of a unit begun: a query every
// twenty seconds (1.67 ore for five miners) still gives 300 ore in the hour.
TEST_F(ProductionFamilyTest, CountingAtEveryRequestLosesNothingOfTheNextUnit)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("often"));
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(assign(1, 5), 0);
    ASSERT_EQ(assign(9, 5), 0);
    for (int i = 0; i < 180; ++i) {
        serverNow += 20000;
        ASSERT_NO_FATAL_FAILURE(query());
    }
    EXPECT_EQ(player->getOre(), 2300);
    EXPECT_EQ(player->getMilitia(), 512);
    EXPECT_EQ(player->getFood(), 4980);
    // Half an hour more, across a restart.
    player = restart("often");
    ASSERT_NE(player, nullptr);
    serverNow += kHour / 2;
    ASSERT_NO_FATAL_FAILURE(query());
    EXPECT_EQ(player->getOre(), 2450);
    EXPECT_EQ(player->getMilitia(), 518);
}

// A store stops at its capacity; one above it (a reward, a plunder) does not grow, and food above
// it is still eaten.
TEST_F(ProductionFamilyTest, AFullStoreStopsAtItsCapacity)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("full"));
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->getOreCapacity(), 5000);
    ASSERT_EQ(assign(1, 5), 0);
    ASSERT_EQ(assign(4, 5), 0);
    serverNow += 100 * kHour;
    ASSERT_NO_FATAL_FAILURE(query());
    EXPECT_EQ(player->getOre(), 5000);
    EXPECT_EQ(player->getFood(), 8000);
    player = restart("full");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getOre(), 5000);

    const std::string now = std::to_string(serverNow.load());
    setInFile(player->getPlayerId(), "ore = 9000, food = 9000, farmers = 0, ore_stamp = " + now + ", food_stamp = " + now);
    start();
    player = logIn(channelLogin("full"));
    ASSERT_NE(player, nullptr);
    serverNow += 10 * kHour;
    ASSERT_NO_FATAL_FAILURE(query());
    EXPECT_EQ(player->getOre(), 9000);
    EXPECT_EQ(player->getFood(), 8800);
}

// A file written before the stores had stamps: its players' stores count from when the server
// first read it, not from the start of its clock.
TEST_F(ProductionFamilyTest, AnOlderFilesStoresCountFromItsFirstLoad)
{
    ASSERT_FALSE(data.failed);
    start();
    ASSERT_NE(logIn(channelRegister("old")), nullptr);
    ASSERT_EQ(assign(1, 5), 0);
    stop();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
        const char* older = "ALTER TABLE players DROP COLUMN food_stamp; ALTER TABLE players DROP COLUMN silver_stamp;"
                            "ALTER TABLE players DROP COLUMN ore_stamp; ALTER TABLE players DROP COLUMN militia_stamp;"
                            "PRAGMA user_version = 1";
        EXPECT_EQ(sqlite3_exec(db, older, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    serverNow += 10 * kHour;
    start();
    Player* player = logIn(channelLogin("old"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getOre(), 2000);
    serverNow += kHour;
    ASSERT_NO_FATAL_FAILURE(query());
    EXPECT_EQ(player->getOre(), 2300);
    player = restart("old");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getOre(), 2300);
}

}  // namespace
