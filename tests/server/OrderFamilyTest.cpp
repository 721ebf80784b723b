#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <utility>

#include "SocketServerTest.h"

namespace {

class OrderFamilyTest : public SocketServerTest
{
protected:
    ServerPlayer& stored(int64_t id) { return service().player(static_cast<size_t>(service().findPlayerId(id))); }
    std::array<int64_t, 3> stores(int64_t id)
    {
        const ServerPlayer& p = stored(id);
        return {p.food, p.silver, p.ore};
    }

    // The request's error code, 0 when it succeeded; -1 without a reply.
    int32_t codeOf(const Wire& request, WireBytes* reply = nullptr)
    {
        const std::optional<WireBytes> answer = client->exchange(request.bytes());
        if (!answer || answer->size() < 8) return -1;
        if (reply != nullptr) *reply = *answer;
        return readBigEndian32(answer->data() + 4) == 0 ? 0 : readBigEndian32(answer->data() + 8);
    }

    // Starts an order with the request; its id, or -1 when none started.
    int32_t startOrder(int64_t self, const Wire& request)
    {
        const size_t before = stored(self).orders.size();
        if (codeOf(request) != 0 || stored(self).orders.size() != before + 1) return -1;
        return stored(self).orders.back().id;
    }

    // The pushes the last request left, and those of orders due by the server's clock, each read
    // by the client's push table (and applied to its player); how many had the code.
    int pushesApplied(int32_t code)
    {
        client->pushes().clear();
        // A query wakes the loop; the keep-alive's reply comes from a later pass.
        EXPECT_TRUE(client->exchange(Wire().i32(40603).bytes()).has_value());
        EXPECT_TRUE(client->exchange(Wire().i32(0).bytes()).has_value());
        int count = 0;
        for (const WireBytes& push : std::exchange(client->pushes(), {})) {
            MIProtocol* told = decodeServerPush(push);
            if (told == nullptr) continue;
            EXPECT_EQ(told->getReceiveBuffer()->getRemaining(), 0);
            if (told->getCode() == code) ++count;
            told->release();
        }
        return count;
    }
};

// A cancelled order gives back half of what it cost, each store rounded down, and the notices of
// it are pushed so that the client's stores show it at once. The order is gone: a second cancel
// is refused and gives nothing more.
TEST_F(OrderFamilyTest, ACancelledOrderGivesBackHalfItsCostAndTellsTheClient)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("cancel"));
    ASSERT_NE(player, nullptr);
    const int64_t self = player->getPlayerId();
    stored(self).food = stored(self).silver = stored(self).ore = 10001;

    const struct
    {
        const char* name;
        Wire request;
        std::array<int64_t, 3> cost;  // food, silver, ore
    } cases[] = {
        {"the stronghold's next level", levelUpRequest(0), {2000, 1200, 800}},
        {"drill's first level", Wire().i32(40511).i32(101), {400, 0, 250}},
        {"eleven spike traps", Wire().i32(40512).i32(6).i32(11), {385, 385, 220}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<int64_t, 3> before = stores(self);
        const int32_t id = startOrder(self, c.request);
        ASSERT_GE(id, 0);
        const std::array<int64_t, 3> paid = stores(self);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(paid[i], before[i] - c.cost[i]);
        pushesApplied(0);

        WireBytes reply;
        ASSERT_EQ(codeOf(Wire().i32(40503).i32(id), &reply), 0);
        EXPECT_EQ(reply.size(), 8u);  // the reply itself carries nothing
        EXPECT_TRUE(stored(self).orders.empty());
        const std::array<int64_t, 3> after = stores(self);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(after[i], paid[i] + c.cost[i] / 2);
        EXPECT_EQ(pushesApplied(51001), 1);
        EXPECT_EQ(player->getFood(), after[0]);
        EXPECT_EQ(player->getSilver(), after[1]);
        EXPECT_EQ(player->getOre(), after[2]);

        EXPECT_EQ(codeOf(Wire().i32(40503).i32(id)), 20009);
        EXPECT_EQ(stores(self), after);
        EXPECT_EQ(pushesApplied(51001), 0);
    }
}

// The free speed-up finishes a building or a research within the free time; traps never finish
// free, however near their end: refused as a free speed-up that failed, with the order's true
// time, and the order runs on to its end.
TEST_F(OrderFamilyTest, OnlyBuildingsAndResearchesFinishFree)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("free"));
    ASSERT_NE(player, nullptr);
    const int64_t self = player->getPlayerId();
    const int64_t freeTime = service().freeSpeedUpMillis();
    ASSERT_GT(freeTime, 200000);
    const int32_t building = startOrder(self, levelUpRequest(0));
    const int32_t research = startOrder(self, Wire().i32(40511).i32(101));
    // Ten traps take 200 s, within the free time from the start.
    const int32_t traps = startOrder(self, Wire().i32(40512).i32(6).i32(10));
    ASSERT_TRUE(building >= 0 && research >= 0 && traps >= 0);
    const auto endOf = [&](int32_t id) -> int64_t {
        for (const ServerPlayer::Order& order : stored(self).orders) {
            if (order.id == id) return order.end;
        }
        return -1;
    };
    const int64_t trapsEnd = endOf(traps);
    const int64_t buildingLeft = endOf(building) - serverNow.load();
    ASSERT_GT(buildingLeft, freeTime);

    const struct
    {
        const char* name;
        int32_t order;
        int64_t advance;  // ms the clock runs on before it
        int32_t error;
    } cases[] = {
        {"traps within the free time", traps, 0, 20014},
        {"a research within the free time", research, 0, 0},
        {"a building not yet within it", building, 0, 20014},
        {"the building within it", building, buildingLeft - freeTime, 0},
        {"traps near their end", traps, 0, 20014},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serverNow += c.advance;
        WireBytes reply;
        EXPECT_EQ(codeOf(Wire().i32(40504).i32(c.order).i32(-1), &reply), c.error);
        // Either way the order comes back: ended now, or as it runs.
        ASSERT_GE(reply.size(), 20u);
        EXPECT_EQ(readBigEndian32(reply.data() + (c.error == 0 ? 12 : 16)), c.order);
        // A finished one's completion is pushed at once.
        EXPECT_EQ(pushesApplied(51002), c.error == 0 ? 1 : 0);
    }
    EXPECT_EQ(endOf(traps), trapsEnd);
    EXPECT_EQ(endOf(building), -1);
    EXPECT_EQ(endOf(research), -1);
    serverNow = trapsEnd;
    EXPECT_EQ(pushesApplied(51002), 1);
    EXPECT_TRUE(stored(self).orders.empty());
}

}  // namespace
