#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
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
    // A building's level-up, paid at once; true when the server took it.
    bool levelUp(int32_t building)
    {
        const std::optional<WireBytes> reply = client->exchange(levelUpRequest(building).bytes());
        return reply && reply->size() >= 8 && readBigEndian32(reply->data() + 4) == 0;
    }
    ServerPlayer& stored(Player* player)
    {
        return service().player(static_cast<size_t>(service().findPlayerId(player->getPlayerId())));
    }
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

// The file keeps the part of a unit begun at the last save: a restart loses none of it. Five
// miners dig half an ore in six seconds.
TEST_F(ProductionFamilyTest, ThePartOfAUnitBegunOutlastsARestart)
{
    ASSERT_FALSE(data.failed);
    start();
    ASSERT_NE(logIn(channelRegister("kept")), nullptr);
    ASSERT_EQ(assign(1, 5), 0);
    serverNow += 6000;
    ASSERT_EQ(assign(9, 1), 0);  // saved with the half ore
    Player* player = restart("kept");
    ASSERT_NE(player, nullptr);
    serverNow += kHour - 6000;
    ASSERT_NO_FATAL_FAILURE(query());
    EXPECT_EQ(player->getOre(), 2300);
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
                            "ALTER TABLE players DROP COLUMN resource_carries;"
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

// What changes what a store makes or holds acts from the moment it changes, however long the
// store had stood still before: the stores are counted up to it at the rates of before.
TEST_F(ProductionFamilyTest, AChangeActsFromWhenItHappensThoughTheStoreHadStoodStill)
{
    ASSERT_FALSE(data.failed);
    start();
    const struct
    {
        const char* name;
        // Does the change; the store is read at once after it, then an hour later.
        std::function<void(Player*)> change;
        int64_t (Player::*store)();
        int64_t atOnce, anHourLater;
    } cases[] = {
        // Ten hours without miners dig nothing, whoever is put to work after them.
        {"miners put to work after ten idle hours",
         [this](Player*) {
             serverNow += 10 * kHour;
             ASSERT_NO_FATAL_FAILURE(query());
             ASSERT_EQ(assign(1, 5), 0);
         },
         &Player::getOre, 2000, 2300},
        // The market was full for ten hours; what is spent from it comes back at 400 an hour.
        {"a full market spent from",
         [this](Player*) {
             ASSERT_EQ(assign(3, 5), 0);
             serverNow += 10 * kHour;
             ASSERT_NO_FATAL_FAILURE(query());
             ASSERT_TRUE(levelUp(0));  // 1200 silver
         },
         &Player::getSilver, 3800, 4200},
        // The mine's store grows from 5000 to 12000 when its level-up ends; the full store goes
        // on filling from then, not from when it was last counted.
        {"a full mine's store made larger",
         [this](Player* player) {
             ASSERT_EQ(assign(1, 5), 0);
             ASSERT_TRUE(levelUp(0));
             serverNow += 10 * 60000;
             ASSERT_NO_FATAL_FAILURE(query());
             ASSERT_TRUE(levelUp(1));
             ServerPlayer& city = stored(player);
             ASSERT_FALSE(city.orders.empty());
             city.ore = 5000;
             serverNow = city.orders.back().end;
             // The request's pass ends the level-up after answering it.
             ASSERT_NO_FATAL_FAILURE(query());
         },
         &Player::getOre, 5000, 5300},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player* player = logIn(channelRegister("still" + std::to_string(++n)));
        ASSERT_NE(player, nullptr);
        c.change(player);
        ASSERT_NO_FATAL_FAILURE(query());
        EXPECT_EQ((player->*c.store)(), c.atOnce);
        serverNow += kHour;
        ASSERT_NO_FATAL_FAILURE(query());
        EXPECT_EQ((player->*c.store)(), c.anHourLater);
    }
}

// Food grows by the farmers and falls by what the troops eat. Counted at a request every 7.2
// seconds it ends the hour where one count of the hour ends it, and where the client's own count
// of the hour from the login record does.
TEST_F(ProductionFamilyTest, FoodWithTwoRatesCountsAlikeInOneStepOrFiveHundred)
{
    ASSERT_FALSE(data.failed);
    start();
    const struct
    {
        const char* name;
        int32_t farmers;
        int32_t archers;
        int64_t food;  // after the hour
    } cases[] = {
        {"five farmers and twenty archers", 5, 20, 5000 + 600 - 20},
        {"one farmer and a thousand archers", 1, 1000, 5000 + 120 - 1000},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int steps : {1, 500}) {
            SCOPED_TRACE(steps);
            const std::string user = "food" + std::to_string(++n);
            Player* player = logIn(channelRegister(user));
            ASSERT_NE(player, nullptr);
            ASSERT_EQ(assign(4, c.farmers), 0);
            for (ServerPlayer::Troop& troop : stored(player).troops) {
                if (troop.id == 4) troop.count = c.archers;
            }
            player = logIn(channelLogin(user));
            ASSERT_NE(player, nullptr);
            ASSERT_EQ(player->getStoredFood(), 5000);
            advanceMillis(kHour);
            const int64_t clientsCount = player->getFood();
            EXPECT_EQ(clientsCount, c.food);
            for (int i = 0; i < steps; ++i) {
                serverNow += kHour / steps;
                ASSERT_NO_FATAL_FAILURE(query());
            }
            EXPECT_EQ(player->getFood(), clientsCount);
        }
    }
}

}  // namespace
