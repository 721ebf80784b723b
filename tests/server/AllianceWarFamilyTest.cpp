#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MapServerTest.h"
#include "core/CCArray.h"
#include "core/CCString.h"
#include "model/Player.h"
#include "model/alliance/Alliance.h"
#include "model/army/TroopArmy.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "protocol/alliance/ProtocolAllianceQueryWar.h"

namespace {

// One row of the war page as the client reads it.
struct WarRow
{
    bool rally = false;
    int32_t own = 0;
    int32_t total = 0;
    int64_t marcher = -1;  // the march's owner
    std::string owner;     // the member a defence names
    int32_t order = -1;
    bool wonder = false;

    // The order id is the server's to choose.
    bool operator==(const WarRow& o) const
    {
        return rally == o.rally && own == o.own && total == o.total && marcher == o.marcher && owner == o.owner &&
               wonder == o.wonder;
    }
};

std::ostream& operator<<(std::ostream& out, const WarRow& r)
{
    return out << (r.rally ? "rally" : "defence") << " " << r.own << "/" << r.total << " by " << r.marcher << " for '"
               << r.owner << "'";
}

Wire swordsmen(int32_t count)
{
    return Wire().i32(1).i32(1).i32(count);
}

bool succeeded(const std::optional<WireBytes>& reply)
{
    return reply && reply->size() >= 8 && readBigEndian32(reply->data() + 4) == 0;
}

class AllianceWarFamilyTest : public MapServerTest
{
protected:
    // The page's rows as the client reads them; with `error` set to the refusal's code, or 0.
    std::vector<WarRow> warRows(ServerSocketClient* via = nullptr, int32_t* error = nullptr)
    {
        Alliance* alliance = Alliance::create();
        auto* query = new ProtocolAllianceQueryWar(alliance);
        const bool read = exchange(query, Wire().i32(40317), via);
        EXPECT_TRUE(read);
        if (error != nullptr) *error = query->getResult() == 0 ? 0 : query->getErrorCode();
        std::vector<WarRow> rows;
        for (unsigned int i = 0; read && i < alliance->getWars()->count(); ++i) {
            auto* army = static_cast<TroopArmy*>(alliance->getWars()->objectAtIndex(i));
            WarRow row;
            row.rally = army->isIncoming();
            row.own = army->getOwnAmount();
            row.total = army->getTotalAmount();
            PendingOrderTroopMarch* march = army->getMarch();
            // The wonder's defence, while the alliance holds it, is a row without a march.
            row.wonder = army->getLocationKind() == 5;
            if (!row.wonder) {
                EXPECT_NE(march, nullptr) << i;
            }
            if (march != nullptr) row.order = march->getOrderId();
            if (march != nullptr && march->getOwner() != nullptr) row.marcher = march->getOwner()->getPlayerId();
            if (Player* owner = army->getListOwner()) row.owner = owner->getName() != nullptr ? owner->getName()->getCString() : "";
            rows.push_back(row);
        }
        // The badge counts the armies on their way.
        if (query->getResult() == 0) {
            EXPECT_EQ(alliance->getWarCount(),
                      std::count_if(rows.begin(), rows.end(), [](const WarRow& row) { return !row.wonder; }));
        }
        query->release();
        alliance->release();
        return rows;
    }
};

constexpr int64_t kSampleLeaderOfCrows = 3100000004LL;  // the closed sample's server-made leader

TEST_F(AllianceWarFamilyTest, MembersSeeTheSampleRallyTheirOwnRalliesAndAttacksOnTheirCitiesAndOthersSeeNone)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* leader = logIn(channelRegister("leader"));
    ASSERT_NE(leader, nullptr);
    const int64_t leaderId = leader->getPlayerId();
    const int32_t leaderRow = leader->getCityY();
    const int32_t leaderColumn = leader->getCityX();
    const std::string leaderName = leader->getName()->getCString();

    // Without an alliance there is no war page.
    int32_t error = 0;
    EXPECT_TRUE(warRows(nullptr, &error).empty());
    EXPECT_EQ(error, 20009);

    // The closed sample's leader rallies against the open sample's leader: a defence to join.
    ASSERT_TRUE(joinOpenAlliance(*client));
    const WarRow sample{false, 0, 1800, kSampleLeaderOfCrows, "Hartwin"};
    EXPECT_EQ(warRows(), std::vector<WarRow>{sample});

    // A rally of the player's own, then a member who joins it with two.
    trainSwordsmen(10);
    const std::optional<WireBytes> rally = client->exchange(Wire().i32(40614).i32(1).add(swordsmen(3)).bytes());
    ASSERT_TRUE(succeeded(rally));
    const std::vector<WarRow> rallying = warRows();
    ASSERT_EQ(rallying, (std::vector<WarRow>{sample, {true, 3, 3, leaderId, ""}}));

    ServerSocketClient second(port());
    Player* member = logIn(channelRegister("member"), &second);
    ASSERT_NE(member, nullptr);
    ASSERT_TRUE(second.exchange(Wire().i32(40512).i32(1).i32(5).bytes()).has_value());
    ASSERT_TRUE(joinOpenAlliance(second));
    EXPECT_EQ(warRows(&second), (std::vector<WarRow>{sample, {true, 0, 3, leaderId, ""}}));
    openRallySlot(leaderId, Wire().i32(0).i64(leaderId).i32(rallying[1].order));
    const std::optional<WireBytes> joined =
        second.exchange(Wire().i32(40322).i32(0).i64(leaderId).i32(rallying[1].order).add(swordsmen(2)).bytes());
    ASSERT_TRUE(succeeded(joined));
    EXPECT_EQ(warRows(&second), (std::vector<WarRow>{sample, {true, 2, 5, leaderId, ""}}));
    EXPECT_EQ(warRows(), (std::vector<WarRow>{sample, {true, 3, 5, leaderId, ""}}));

    // A player outside the alliance attacks the leader's city: a defence naming the leader.
    ServerSocketClient third(port());
    Player* outsider = logIn(channelRegister("outsider"), &third);
    ASSERT_NE(outsider, nullptr);
    const int64_t outsiderId = outsider->getPlayerId();
    ASSERT_TRUE(third.exchange(Wire().i32(40512).i32(1).i32(4).bytes()).has_value());
    const std::optional<WireBytes> attack = third.exchange(
        Wire().i32(40607).i32(leaderRow).i32(leaderColumn).i64(leaderId).i32(0).add(swordsmen(4)).bytes());
    ASSERT_TRUE(succeeded(attack));
    EXPECT_EQ(warRows(&second),
              (std::vector<WarRow>{{false, 0, 4, outsiderId, leaderName}, sample, {true, 2, 5, leaderId, ""}}));
    EXPECT_TRUE(warRows(&third, &error).empty());
    EXPECT_EQ(error, 20009);

    // Once they have arrived the armies have fought; the sample rally starts over. The rally took
    // the vacant wonder, which the alliance now defends.
    runClock(3 * 3600 * 1000);
    const std::vector<WarRow> after = warRows(&second);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_TRUE(after[0].wonder);
    EXPECT_EQ(after[1].marcher, kSampleLeaderOfCrows);
    EXPECT_EQ(after[1].owner, "Hartwin");
}

}  // namespace
