#include <gtest/gtest.h>

#include "SocketServerTest.h"
#include "data/city/ResearchData.h"
#include "model/orders/PendingOrderResearch.h"
#include "protocol/city/ProtocolResearchLevelUp.h"

namespace {

int32_t researchLevel(Player* player, int32_t research)
{
    ResearchData* data = player->getResearchData(research);
    return data != nullptr ? data->getLevel() : -1;
}

class ResearchFamilyTest : public SocketServerTest
{
protected:
    // The academy's request as the popup sends it, its reply decoded by the client's own
    // message; the error code, 0 on success.
    int32_t startResearch(Player* player, int32_t research, PendingOrder** started = nullptr)
    {
        ResearchData* held = player->getResearchData(research);
        if (held == nullptr) {
            // One the bundle lacks: the bytes below name it, as a newer client's would.
            held = new ResearchData();
            held->autorelease();
        }
        auto* request = new ProtocolResearchLevelUp(held);
        EXPECT_TRUE(exchange(request, Wire().i32(40511).i32(research)));
        const int32_t error = request->getResult() == 0 ? 0 : request->getErrorCode();
        if (started != nullptr && request->getOrder() != nullptr) {
            *started = request->getOrder();
            (*started)->retain();
        }
        request->release();
        return error;
    }
};

TEST_F(ResearchFamilyTest, ResearchRunsOnTheClockOneAtATimeAndIsKept)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("r"));
    ASSERT_NE(player, nullptr);
    // Every research of the bundle is offered at level 0.
    EXPECT_EQ(researchLevel(player, 101), 0);
    EXPECT_EQ(researchLevel(player, 102), 0);

    // Drill (101) needs the academy at its level; knighthood (102) needs drill first; its second
    // level needs the academy at 2.
    struct Case
    {
        const char* name;
        int32_t research;
        int32_t error;
        int64_t food;  // after it
        size_t orders;
    };
    const std::vector<Case> cases = {
        {"knighthood before drill", 102, 20025, 5000, 0},
        {"an unknown research", 999, 20004, 5000, 0},
        {"drill", 101, 0, 5000 - 400, 1},
        {"knighthood while drill runs", 102, 20008, 5000 - 400, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PendingOrder* order = nullptr;
        EXPECT_EQ(startResearch(player, c.research, &order), c.error);
        EXPECT_EQ(order != nullptr, c.error == 0);
        if (order != nullptr) {
            EXPECT_EQ(order->getType(), 1);
            // Two minutes less the level-1 academy's 3%, as the academy's popup shows it.
            EXPECT_EQ(order->getDuration(), player->getResearchDuration(120000));
            EXPECT_EQ(order->getDuration(), 116400);
            order->release();
        }
        EXPECT_EQ(player->getFood(), c.food);
        EXPECT_EQ(player->getPendingOrders()->count(), c.orders);
    }
    EXPECT_EQ(player->getOre(), 2000 - 250);

    // Its end pushed to the open session raises the research.
    expectCompletionAfter(116400);
    if (HasFatalFailure()) return;
    EXPECT_EQ(researchLevel(player, 101), 1);
    EXPECT_EQ(player->getPendingOrders()->count(), 0u);

    EXPECT_EQ(startResearch(player, 101), 20025);  // the academy is still at 1
    EXPECT_EQ(startResearch(player, 102), 0);

    // Kept across a restart, and an order that ends while nobody is there is done at the login.
    stop();
    serverNow += 120000;
    start();
    player = logIn(channelLogin("r"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(researchLevel(player, 101), 1);
    EXPECT_EQ(researchLevel(player, 102), 1);
    EXPECT_EQ(player->getPendingOrders()->count(), 0u);
    // Less the food the twenty archers ate in the four minutes since the start.
    EXPECT_EQ(player->getFood(), 5000 - 800 - 1);
}

}  // namespace
