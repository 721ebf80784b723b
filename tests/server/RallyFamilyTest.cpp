/*
 * Drives a rally's slot queue over real client connections: reading it, unlocking a slot and
 * joining into one. The fixture starts a server, sends a leader's rally out and brings in an ally
 * on a second connection, so both tests begin from the same gathering rally. Requests name that
 * rally by a shared location prefix, and replies are checked either through the client's protocol
 * classes or as raw bytes. Stored player state is edited directly to hand out items and read back
 * to see what was spent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MapServerTest.h"
#include "model/army/TroopArmySlot.h"
#include "model/orders/PendingOrder.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "protocol/alliance/ProtocolAllianceArmyJoin.h"
#include "protocol/army/ProtocolArmyQueryRallyStatus.h"
#include "protocol/map/ProtocolMapAttackWonder.h"

namespace {

// The troop list of a march request: one group, of troop kind 1, with this head count.
Wire swordsmen(int32_t count)
{
    return Wire().i32(1).i32(1).i32(count);
}

// A slot as the queue lists it.
struct Slot
{
    // The defaults describe a locked slot. Player -1 with an empty name also stands in a slot
    // opened for any member, so only this flag tells the two apart.
    bool unlocked = false;
    int64_t player = -1;
    std::string name;
    int32_t size = 0;
    bool operator==(const Slot&) const = default;
};

// Lets gtest print readable slots when two queues differ.
std::ostream& operator<<(std::ostream& out, const Slot& s)
{
    return out << (s.unlocked ? "open" : "locked") << " " << s.player << " '" << s.name << "' " << s.size;
}

// A leader's rally on the wonder, gathering for five minutes, and an ally of his on a client of
// his own, each with swordsmen at home.
class RallyFamilyTest : public MapServerTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // ids set here.
        ASSERT_FALSE(data.failed);
        start();
        Player* leader = logIn(channelRegister("leader"));
        ASSERT_NE(leader, nullptr);
        leaderId = leader->getPlayerId();
        trainSwordsmen(10);
        auto* attack = new ProtocolMapAttackWonder(nullptr, 1);
        // Three of the ten swordsmen go, which is the rally size of 3 the queue test expects.
        ASSERT_TRUE(exchange(attack, Wire().i32(40614).i32(1).add(swordsmen(3))));
        ASSERT_EQ(attack->getResult(), 0);
        auto* march = dynamic_cast<PendingOrderTroopMarch*>(attack->getMarch());
        ASSERT_NE(march, nullptr);
        // The march is reached through the attack, so its id and duration are copied out before
        // the attack is released.
        rallyId = march->getOrderId();
        rallyWait = march->getRallyDuration();
        attack->release();
        // A location on the wire: 0, the leader's id and the march's order id for a rally. A
        // camp's starts with 1, followed by row and column.
        rallyAt = Wire().i32(0).i64(leaderId).i32(rallyId);

        second = std::make_unique<ServerSocketClient>(port());
        Player* member = logIn(channelRegister("member"), second.get());
        ASSERT_NE(member, nullptr);
        memberId = member->getPlayerId();
        memberName = member->getName()->getCString();
        // Five of troop kind 1, enough for the two he sends later. This checks only that a reply
        // came, not what it said.
        ASSERT_TRUE(second->exchange(Wire().i32(40512).i32(1).i32(5).bytes()).has_value());
        // Both must be in the alliance: the server refuses the queue and the unlocking to a player
        // of none.
        ASSERT_TRUE(joinOpenAlliance(*client));
        ASSERT_TRUE(joinOpenAlliance(*second));
    }

    // The index found is used unchecked, so the id must be a registered player's.
    ServerPlayer& stored(int64_t id) { return service().player(static_cast<size_t>(service().findPlayerId(id))); }

    // The queue as the slot popup gets it, asked on a client; null when refused with `error`.
    ProtocolArmyQueryRallyStatus* status(const Wire& location, ServerSocketClient* via = nullptr, int32_t error = 0)
    {
        auto* query = held(new ProtocolArmyQueryRallyStatus(nullptr));
        EXPECT_TRUE(exchange(query, Wire().i32(40654).add(location), via));
        // A success counts as error 0, so one comparison covers both the accepted and the refused
        // calls.
        EXPECT_EQ(query->getResult() == 0 ? 0 : query->getErrorCode(), error);
        return query->getResult() == 0 ? query : nullptr;
    }
    static std::vector<Slot> slotsOf(const ProtocolArmyQueryRallyStatus* query)
    {
        std::vector<Slot> slots;
        // A null query gives an empty list, so a refused status fails the comparison instead of
        // crashing it.
        for (unsigned i = 0; query != nullptr && i < query->getSlots()->count(); ++i) {
            auto* s = static_cast<TroopArmySlot*>(query->getSlots()->objectAtIndex(i));
            slots.push_back({s->isUnlocked(), s->getPlayerId(), s->getName() != nullptr ? s->getName()->getCString() : "",
                             s->getSize()});
        }
        return slots;
    }

    // The reply after the frame's first word.
    static std::vector<uint8_t> replyOf(const std::optional<WireBytes>& reply)
    {
        // A missing or short reply becomes empty, which equals none of the expected replies.
        if (!reply || reply->size() < 4) return {};
        return std::vector<uint8_t>(reply->begin() + 4, reply->end());
    }

    int64_t leaderId = 0;
    int32_t rallyId = 0;
    // Added to the server's clock to bring the rally to its departure.
    int64_t rallyWait = 0;
    Wire rallyAt;
    std::unique_ptr<ServerSocketClient> second;
    int64_t memberId = 0;
    std::string memberName;
};

const Slot kLocked{};

TEST_F(RallyFamilyTest, TheRallyQueueCountsTheLeadersTroopsAndEachMemberInItsSlot)
{
    // Every slot starts locked. The most is the leader's buildings'.
    ProtocolArmyQueryRallyStatus* alone = status(rallyAt);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->getRallySize(), 3);
    EXPECT_EQ(alone->getRallySizeMax(), 1000);
    EXPECT_EQ(slotsOf(alone), std::vector<Slot>(5, kLocked));

    // The member opens the second slot for himself and joins into it.
    stored(memberId).items.add(3000, 1);
    // Slots count from 0, so the first 1 is the second slot; the last 1 asks for it for himself.
    const std::vector<uint8_t> unlocked = replyOf(second->exchange(Wire().i32(40321).add(rallyAt).i32(1).i32(1).bytes()));
    ASSERT_GE(unlocked.size(), 4u);
    ASSERT_EQ(readBigEndian32(unlocked.data()), 0);
    auto* join = new ProtocolAllianceArmyJoin(nullptr, nullptr);
    // The join names no slot; the server seats him in the one he opened.
    EXPECT_TRUE(exchange(join, Wire().i32(40322).add(rallyAt).add(swordsmen(2)), second.get()));
    EXPECT_EQ(join->getResult(), 0);
    join->release();

    // The member sees the same queue as the leader.
    ProtocolArmyQueryRallyStatus* joined = status(rallyAt, second.get());
    ASSERT_NE(joined, nullptr);
    // The leader's 3 and the member's 2.
    EXPECT_EQ(joined->getRallySize(), 5);
    EXPECT_EQ(slotsOf(joined),
              (std::vector<Slot>{kLocked, {true, memberId, memberName, 2}, kLocked, kLocked, kLocked}));

    ServerSocketClient outsider(port());
    ASSERT_NE(logIn(channelRegister("outsider"), &outsider), nullptr);
    struct Case
    {
        const char* name;
        Wire location;
        ServerSocketClient* by;
        int32_t error;
    };
    for (const Case& c : {Case{"no such march", Wire().i32(0).i64(leaderId).i32(999), second.get(), 20009},
                          Case{"no such leader", Wire().i32(0).i64(77).i32(rallyId), second.get(), 20009},
                          Case{"a camp", Wire().i32(1).i32(3).i32(4), second.get(), 20009},
                          Case{"asked by one of no alliance", rallyAt, &outsider, 20025}}) {
        SCOPED_TRACE(c.name);
        status(c.location, c.by, c.error);
    }
}

// A slot is unlocked with one rally item (a War Horn), for the member himself or for any member,
// by an ally of the leader while the rally gathers; the refusals the slot option names take
// nothing, and what was unlocked outlives a restart.
TEST_F(RallyFamilyTest, ASlotIsUnlockedForOneRallyItemWhileTheRallyGathers)
{
    ServerSocketClient outsider(port());
    Player* stranger = logIn(channelRegister("outsider"), &outsider);
    ASSERT_NE(stranger, nullptr);
    stored(stranger->getPlayerId()).items.add(3000, 1);
    stored(leaderId).items.add(3000, 1);

    // The item's id and how many the player has left, as replies tell it.
    const Wire none = Wire().i32(3000).i32(0);
    const Wire one = Wire().i32(3000).i32(1);
    const Wire ownSlot = Wire().i32(1).str(memberName).i64(memberId).i32(0);
    // The rows run in order on one server, each building on the last. The member's two horns pay
    // for slot 0 and then slot 2; the refusals between find him still holding one, so they are not
    // for want of the item.
    const struct
    {
        const char* name;
        ServerSocketClient* by;
        int32_t slot;
        int32_t forSelf;
        int32_t horns;  // the member's, given before
        Wire reply;
    } cases[] = {
        {"by one of no alliance", &outsider, 0, 0, 0, Wire().i32(1).i32(20009)},
        {"a slot past the last", second.get(), 5, 1, 0, Wire().i32(1).i32(20004)},
        {"a slot before the first", second.get(), -1, 1, 0, Wire().i32(1).i32(20004)},
        {"for nobody", second.get(), 0, 2, 0, Wire().i32(1).i32(20004)},
        {"without the item", second.get(), 0, 1, 0, Wire().i32(1).i32(20013).add(none)},
        {"the leader for himself", client.get(), 0, 1, 0, Wire().i32(1).i32(20006)},
        {"for himself", second.get(), 0, 1, 2, Wire().i32(0).add(one).add(ownSlot)},
        {"a second for himself", second.get(), 1, 1, 0, Wire().i32(1).i32(20008)},
        {"one unlocked already", second.get(), 0, 0, 0, Wire().i32(1).i32(20019).add(ownSlot)},
        {"for any member", second.get(), 2, 0, 0, Wire().i32(0).add(none).i32(1).str("").i64(-1).i32(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Adds to what earlier rows left him.
        stored(memberId).items.add(3000, c.horns);
        EXPECT_EQ(replyOf(c.by->exchange(Wire().i32(40321).add(rallyAt).i32(c.slot).i32(c.forSelf).bytes())),
                  c.reply.bytes());
    }
    // Nobody else paid for a refusal.
    EXPECT_EQ(stored(leaderId).items.count(3000), 1);
    EXPECT_EQ(stored(stranger->getPlayerId()).items.count(3000), 1);

    // Slot 0 is the member's and slot 2 anyone's; both are still empty, as nobody has joined.
    const std::vector<Slot> unlocked{{true, memberId, memberName, 0}, kLocked, {true, -1, "", 0}, kLocked, kLocked};
    stop();
    start();
    ASSERT_NE(logIn(channelLogin("leader")), nullptr);
    EXPECT_EQ(slotsOf(status(rallyAt)), unlocked);

    // Once the rally has set off its slots stay as they are.
    second = std::make_unique<ServerSocketClient>(port());
    ASSERT_NE(logIn(channelLogin("member"), second.get()), nullptr);
    // With a horn in hand and slot 3 still locked, only the departure is left to refuse him.
    stored(memberId).items.add(3000, 1);
    serverNow += rallyWait;
    EXPECT_EQ(replyOf(second->exchange(Wire().i32(40321).add(rallyAt).i32(3).i32(0).bytes())),
              Wire().i32(1).i32(20010).bytes());
    EXPECT_EQ(stored(memberId).items.count(3000), 1);
}

}  // namespace
