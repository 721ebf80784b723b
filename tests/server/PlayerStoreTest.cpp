#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SocketServerTest.h"
#include "protocol/city/ProtocolBuildingLevelUp.h"
#include "protocol/orders/ProtocolPendingOrderCancel.h"
#include "protocol/orders/ProtocolPendingOrderSpeedUp.h"
#include "service/ServerStore.h"

namespace {

using PlayerStoreTest = SocketServerTest;

TEST_F(PlayerStoreTest, ARestartedServerLogsTheSameAccountIntoItsCityWithOrdersEndedWhileAwayComplete)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* made = logIn(channelRegister("42"));
    ASSERT_NE(made, nullptr);
    const int64_t id = made->getPlayerId();
    const std::string username = made->getUsername()->getCString();
    auto* levelUp = new ProtocolBuildingLevelUp(made->getBuildingData(0));
    ASSERT_TRUE(exchange(levelUp, levelUpRequest(0)));
    EXPECT_EQ(levelUp->getResult(), 0);
    levelUp->release();

    // Restarted while the order runs: the account, its costs paid and its order are there.
    stop();
    serverNow += 100000;
    start();
    Player* back = logIn(channelLogin("42"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPlayerId(), id);
    EXPECT_EQ(back->getFood(), 5000 - 2000);
    ASSERT_EQ(back->getPendingOrders()->count(), 1u);
    EXPECT_EQ(static_cast<PendingOrder*>(back->getPendingOrders()->objectAtIndex(0))->getRemainingTime(),
              470400 - 100000);
    // The saved name and the password a login without one is given log into the same player too.
    Player* byName = logIn(Wire().i32(40002).i32(2).i32(2).str("").i32(0).i32(0).i32(0).i32(1).str(username).str(
        back->getPassword()->getCString()));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getPlayerId(), id);
    EXPECT_EQ(logIn(channelRegister("43"))->getPlayerId(), id + 1);

    // The order ends while no server runs: it is complete at the next login, without a push.
    stop();
    serverNow += 380000;
    start();
    Player* later = logIn(channelLogin("42"));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->getBuildingLevel(0), 2);
    EXPECT_EQ(later->getPendingOrders()->count(), 0u);
    EXPECT_FALSE(client->next(300).has_value());
    EXPECT_EQ(ServerStore(database).load().size(), 2u);
}

TEST_F(PlayerStoreTest, CancelAndSpeedUpChangeTheStoredOrdersAsTheirRepliesSay)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("7"));
    ASSERT_NE(player, nullptr);
    const auto startOrder = [&](int32_t building) {
        auto* levelUp = new ProtocolBuildingLevelUp(Player::sharedPlayer()->getBuildingData(building));
        EXPECT_TRUE(exchange(levelUp, levelUpRequest(building)));
        PendingOrder* order = levelUp->getOrder();
        if (order != nullptr) order->retain();
        levelUp->release();
        return order;
    };
    PendingOrder* order = startOrder(0);
    ASSERT_NE(order, nullptr);
    const int32_t id = order->getOrderId();

    struct Case
    {
        const char* name;
        MIProtocol* request;
        Wire bytes;
        int32_t error;
        int64_t advance;  // ms the server's clock moves before it
    };
    const std::vector<Case> cases = {
        {"cancel of no such order", new ProtocolPendingOrderCancel(order), Wire().i32(40503).i32(id + 5), 20009, 0},
        {"speed-up of no such order", new ProtocolPendingOrderSpeedUp(order, nullptr),
         Wire().i32(40504).i32(id + 5).i32(-1), 20009, 0},
        // Not within the free time: the order's true time comes back.
        {"free speed-up too early", new ProtocolPendingOrderSpeedUp(order, nullptr),
         Wire().i32(40504).i32(id).i32(-1), 20014, 0},
        {"speed-up with an item that speeds nothing up", new ProtocolPendingOrderSpeedUp(order, nullptr),
         Wire().i32(40504).i32(id).i32(9).i32(-1), 20004, 0},
        {"free speed-up within the free time", new ProtocolPendingOrderSpeedUp(order, nullptr),
         Wire().i32(40504).i32(id).i32(-1), 0, 480000 - 300000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serverNow += c.advance;
        EXPECT_TRUE(exchange(c.request, c.bytes));
        EXPECT_EQ(c.request->getResult(), c.error == 0 ? 0 : 1);
        if (c.error != 0) {
            EXPECT_EQ(c.request->getErrorCode(), c.error);
        }
        c.request->release();
    }
    // The free speed-up ends the order at once: its completion is pushed, and kept.
    const std::optional<WireBytes> push = client->next();
    ASSERT_TRUE(push.has_value());
    EXPECT_EQ(readBigEndian32(push->data() + 4), 51002);
    order->release();
    stop();
    start();
    Player* after = logIn(channelLogin("7"));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getBuildingLevel(0), 2);
    EXPECT_EQ(after->getPendingOrders()->count(), 0u);

    // A cancelled order is gone for good, its building (the storehouse, open now) at the level
    // it had.
    order = startOrder(8);
    ASSERT_NE(order, nullptr);
    auto* cancel = new ProtocolPendingOrderCancel(order);
    EXPECT_TRUE(exchange(cancel, Wire().i32(40503).i32(order->getOrderId())));
    EXPECT_EQ(cancel->getResult(), 0);
    cancel->release();
    order->release();
    stop();
    start();
    after = logIn(channelLogin("7"));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getPendingOrders()->count(), 0u);
    EXPECT_EQ(after->getBuildingLevel(8), 1);
}

// A server killed in the middle of a stream of registers and level-ups comes back with every
// answered change, and no player saved without its city or with costs paid but no order.
TEST_F(PlayerStoreTest, AKilledServerKeepsEveryAnsweredChangeAndNoPartialOne)
{
    ASSERT_FALSE(data.failed);
    int port = 0;
    const int listenFd = ServerLoop::listen(0, &port);
    ASSERT_GE(listenFd, 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        GameService service = sampleService(9001, nullptr, database);
        ServerLoop loop(service, {listenFd});
        loop.run();
        ::_exit(0);
    }
    ::close(listenFd);
    client = std::make_unique<ServerSocketClient>(port);
    ASSERT_TRUE(client->connected());

    // Sent ahead of the answers, so the kill lands among requests still being served.
    constexpr int kPlayers = 300;
    for (int i = 0; i < kPlayers; ++i) {
        ASSERT_TRUE(client->send(channelRegister("k" + std::to_string(i)).bytes()));
        ASSERT_TRUE(client->send(levelUpRequest(0).bytes()));
    }
    int answered = 0;
    for (; answered < kPlayers; ++answered) {
        if (!client->next() || !client->next()) break;
        if (answered == kPlayers / 3) break;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    client.reset();

    const std::vector<ServerPlayer> players = ServerStore(database).load();
    const size_t citySize = GameService::cityOf(sampleBytes("buildings.xml")).size();
    EXPECT_GE(players.size(), static_cast<size_t>(answered));
    size_t leveled = 0;
    for (const ServerPlayer& p : players) {
        SCOPED_TRACE(p.username);
        EXPECT_EQ(p.buildings.size(), citySize);
        EXPECT_EQ(p.orders.size() == 1, p.food == 5000 - 2000);
        EXPECT_LE(p.orders.size(), 1u);
        if (!p.orders.empty()) ++leveled;
    }
    EXPECT_GE(leveled, static_cast<size_t>(answered));
}

}  // namespace
