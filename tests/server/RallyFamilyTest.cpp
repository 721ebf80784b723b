#include <gtest/gtest.h>

#include "MapServerTest.h"
#include "model/army/TroopArmySlot.h"
#include "model/orders/PendingOrder.h"
#include "protocol/alliance/ProtocolAllianceArmyJoin.h"
#include "protocol/army/ProtocolArmyQueryRallyStatus.h"
#include "protocol/map/ProtocolMapAttackWonder.h"

namespace {

using RallyFamilyTest = MapServerTest;

Wire swordsmen(int32_t count)
{
    return Wire().i32(1).i32(1).i32(count);
}

TEST_F(RallyFamilyTest, TheRallyQueueCountsTheLeadersTroopsAndEachMemberWhoJoined)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* leader = logIn(channelRegister("leader"));
    ASSERT_NE(leader, nullptr);
    const int64_t leaderId = leader->getPlayerId();
    trainSwordsmen(10);
    auto* attack = new ProtocolMapAttackWonder(nullptr, 1);
    ASSERT_TRUE(exchange(attack, Wire().i32(40614).i32(1).add(swordsmen(3))));
    ASSERT_EQ(attack->getResult(), 0);
    ASSERT_NE(attack->getMarch(), nullptr);
    const int32_t rallyId = attack->getMarch()->getOrderId();
    attack->release();
    const Wire rallyAt = Wire().i32(0).i64(leaderId).i32(rallyId);

    // Each slot names who fills it; the rest stay locked. The most is the leader's buildings'.
    auto status = [&](const Wire& location, ServerSocketClient* via, int32_t error) {
        auto* query = held(new ProtocolArmyQueryRallyStatus(nullptr));
        EXPECT_TRUE(exchange(query, Wire().i32(40654).add(location), via));
        EXPECT_EQ(query->getResult() == 0 ? 0 : query->getErrorCode(), error);
        return query;
    };
    ProtocolArmyQueryRallyStatus* alone = status(rallyAt, nullptr, 0);
    EXPECT_EQ(alone->getRallySize(), 3);
    EXPECT_EQ(alone->getRallySizeMax(), 1000);
    ASSERT_EQ(alone->getSlots()->count(), 5u);
    for (unsigned i = 0; i < 5; ++i) EXPECT_FALSE(static_cast<TroopArmySlot*>(alone->getSlots()->objectAtIndex(i))->isUnlocked());

    ServerSocketClient second(port());
    Player* member = logIn(channelRegister("member"), &second);
    ASSERT_NE(member, nullptr);
    const int64_t memberId = member->getPlayerId();
    const std::string memberName = member->getName()->getCString();
    ASSERT_TRUE(second.exchange(Wire().i32(40512).i32(1).i32(5).bytes()).has_value());
    ASSERT_TRUE(joinOpenAlliance(*client));
    ASSERT_TRUE(joinOpenAlliance(second));
    auto* join = new ProtocolAllianceArmyJoin(nullptr, nullptr);
    EXPECT_TRUE(exchange(join, Wire().i32(40322).add(rallyAt).add(swordsmen(2)), &second));
    EXPECT_EQ(join->getResult(), 0);
    join->release();

    // The member sees the same queue as the leader.
    ProtocolArmyQueryRallyStatus* joined = status(rallyAt, &second, 0);
    EXPECT_EQ(joined->getRallySize(), 5);
    ASSERT_EQ(joined->getSlots()->count(), 5u);
    auto* first = static_cast<TroopArmySlot*>(joined->getSlots()->objectAtIndex(0));
    EXPECT_TRUE(first->isUnlocked());
    EXPECT_EQ(first->getPlayerId(), memberId);
    EXPECT_STREQ(first->getName()->getCString(), memberName.c_str());
    EXPECT_EQ(first->getSize(), 2);
    EXPECT_FALSE(static_cast<TroopArmySlot*>(joined->getSlots()->objectAtIndex(1))->isUnlocked());

    struct Case
    {
        const char* name;
        Wire location;
    };
    for (const Case& c : {Case{"no such march", Wire().i32(0).i64(leaderId).i32(999)},
                          Case{"no such leader", Wire().i32(0).i64(77).i32(rallyId)},
                          Case{"a camp", Wire().i32(1).i32(3).i32(4)}}) {
        SCOPED_TRACE(c.name);
        status(c.location, &second, 20009);
    }
}

}  // namespace
