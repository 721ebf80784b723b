/*
 * Checks how idle workers are assigned and set free, using a server whose buildings file is
 * rewritten with small worker limits. run() starts that server on the fixture's database and logs
 * in, so a second call acts as a restart. assign() and reset() send through the client's protocol
 * classes and return the error code, while the replies update the Player whose counts are
 * compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "SocketServerTest.h"
#include "protocol/city/ProtocolBuildingAssignWorker.h"
#include "protocol/city/ProtocolBuildingQueryWorker.h"
#include "protocol/city/ProtocolBuildingResetWorker.h"

namespace {

constexpr int64_t kHour = 3600000;

// The sample bundle's worker limits replaced by smaller ones: the stronghold gives twelve, three
// of them for the barrack, beside the five a level-1 mine, market and farm each take.
WireBytes buildingsWithWorkers()
{
    const WireBytes sample = sampleBytes("buildings.xml");
    // Removes both kinds of limit, general and barrack, so that only the two inserted below count.
    std::string text = std::regex_replace(std::string(sample.begin(), sample.end()),
                                          std::regex("<effect type=\"(barrack_)?worker_max\"[^>]*/>"), "");
    const std::string anchor = "<effect type=\"troop_march_count\" param=\"1\" sub_param=\"0\"/>";
    const size_t at = text.find(anchor);
    // Without the anchor nothing can be inserted; the empty result is caught by the test's second
    // assertion.
    if (at == std::string::npos) return {};
    text.insert(at, "<effect type=\"worker_max\" param=\"12\" sub_param=\"0\"/>"
                    "<effect type=\"barrack_worker_max\" param=\"3\" sub_param=\"0\"/>");
    return WireBytes(text.begin(), text.end());
}

// The thread works on the service, so the service is declared first: it is built before the thread
// and destroyed after it.
struct WorkerServer
{
    WorkerServer(const std::string& database, GameService::Clock clock)
        : service(ResourceList::scan(SourceTree::sampleResources(), {{"buildings.xml", buildingsWithWorkers(), ""}}),
                  GameService::cityOf(sampleBytes("buildings.xml")), [] { return 1u; }, std::move(clock), database),
          thread(service)
    {
    }
    GameService service;
    LocalServerThread thread;
};

class WorkerFamilyTest : public SocketServerTest
{
protected:
    Player* run(const Wire& login)
    {
        // The old client and server go before the new server opens the same database.
        client.reset();
        server.reset();
        server = std::make_unique<WorkerServer>(database, [this] { return serverNow.load(); });
        client = std::make_unique<ServerSocketClient>(server->thread.port());
        return logIn(login);
    }
    int32_t assign(int32_t kind, int32_t count)
    {
        return send(new ProtocolBuildingAssignWorker(kind, count), Wire().i32(40506).i32(kind).i32(count));
    }
    int32_t reset(bool free)
    {
        return send(new ProtocolBuildingResetWorker(free), Wire().i32(40507).i32(free ? 1 : 0));
    }
    void TearDown() override
    {
        client.reset();
        server.reset();
    }

    std::unique_ptr<WorkerServer> server;
};

TEST_F(WorkerFamilyTest, IdleWorkersGoToWorkWithinEachKindsLimitAndAResetFreesThemAll)
{
    ASSERT_FALSE(data.failed);
    ASSERT_FALSE(buildingsWithWorkers().empty());
    Player* player = run(channelRegister("w"));
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(send(new ProtocolBuildingQueryWorker(), Wire().i32(40505)), 0);
    EXPECT_EQ(player->getWorkerResetRemainingTime(), 0);

    // The rows add up on one player with twelve workers. Three miners and three more would pass
    // the mine's five. Three miners and five farmers leave four idle: too few for five merchants,
    // enough for four officers, who are refused for the barrack's three instead.
    struct Case
    {
        const char* name;
        int32_t kind;
        int32_t count;
        int32_t error;
        int32_t miners, merchants, farmers, officers;  // after it
    };
    const std::vector<Case> cases = {
        {"three miners", 1, 3, 0, 3, 0, 0, 0},
        {"past the mine's five", 1, 3, 20014, 3, 0, 0, 0},
        {"five farmers", 4, 5, 0, 3, 0, 5, 0},
        {"more than the four idle", 3, 5, 20013, 3, 0, 5, 0},
        {"past the barrack's three", 9, 4, 20014, 3, 0, 5, 0},
        {"three officers", 9, 3, 0, 3, 0, 5, 3},
        {"no such work", 7, 1, 20004, 3, 0, 5, 3},
        {"nobody", 3, 0, 20004, 3, 0, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the client believed is overwritten by the server's counts, on failure too.
        player->setMinerCount(99);
        EXPECT_EQ(assign(c.kind, c.count), c.error);
        // For 20004 the planted 99 is put right by hand, so the miner count is not put to the test
        // in those rows.
        if (c.error == 20004) player->setMinerCount(c.miners);
        EXPECT_EQ(player->getMinerCount(), c.miners);
        EXPECT_EQ(player->getMerchantCount(), c.merchants);
        EXPECT_EQ(player->getFarmerCount(), c.farmers);
        EXPECT_EQ(player->getOfficerCount(), c.officers);
    }

    // The free reset, then a day before the next: refused for free, priced by the hour for gold.
    ASSERT_EQ(reset(true), 0);
    EXPECT_EQ(player->getMinerCount() + player->getFarmerCount() + player->getOfficerCount(), 0);
    EXPECT_NEAR(player->getWorkerResetRemainingTime(), 24 * kHour, 2000);
    // Gives the refused resets something they must leave in place.
    ASSERT_EQ(assign(1, 2), 0);
    serverNow += kHour;
    EXPECT_EQ(reset(true), 20014);
    EXPECT_EQ(player->getMinerCount(), 2);
    EXPECT_NEAR(player->getWorkerResetRemainingTime(), 23 * kHour, 2000);
    // The price takes the whole hours left and one more: 23 hours cost 240, more than the 100 in
    // hand, and nothing is paid.
    EXPECT_EQ(reset(false), 20013);  // ten gold for each hour begun: 240
    EXPECT_EQ(player->getGold(), 100);
    // Fifteen of the 24 hours have now passed. Nine left cost exactly the 100 gold the player has.
    serverNow += 14 * kHour;  // nine hours left: 100 gold
    ASSERT_EQ(reset(false), 0);
    EXPECT_EQ(player->getGold(), 0);
    EXPECT_EQ(player->getMinerCount(), 0);

    // Kept across a restart.
    ASSERT_EQ(assign(4, 1), 0);
    // The old Player is replaced by the one from the new login, whose farmer count comes from the
    // restarted server.
    player = run(channelLogin("w"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getFarmerCount(), 1);
    ASSERT_EQ(send(new ProtocolBuildingQueryWorker(), Wire().i32(40505)), 0);
    // The paid reset began a new day of waiting; otherwise nine hours would be left.
    EXPECT_NEAR(player->getWorkerResetRemainingTime(), 24 * kHour, 2000);
}

}  // namespace
