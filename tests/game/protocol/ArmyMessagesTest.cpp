/*
 * Tests the army requests and replies at the byte level: what each request encodes, and what a
 * reply leaves in the request object and in the player. Most tests build a reply by hand as a
 * Wire, feed it straight to a request and then read the request's getters. The last one sends a
 * request through a loopback server instead. Armies read from a list reply are also the input of
 * the detail, return and rally requests, so reading and writing are checked against each other.
 * Badge counts end up on the player, which outlives the requests.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/troops/Troop.h"
#include "game/data/SampleGameData.h"
#include "game/protocol/MapWire.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "model/Player.h"
#include "model/army/TroopArmy.h"
#include "model/army/TroopArmySlot.h"
#include "model/army/TroopMarchUnit.h"
#include "protocol/army/ProtocolArmyQueryDetail.h"
#include "protocol/army/ProtocolArmyQueryList.h"
#include "protocol/army/ProtocolArmyQueryRallyStatus.h"
#include "protocol/army/ProtocolArmyReturn.h"
#include "support/PlayerHero.h"

using namespace MapWire;

namespace {

// Holds the player that replies write their badge counts to, and builds the list replies that
// several tests share.
class ArmyMessagesTest : public ModelTest
{
protected:
    ArmyMessagesTest() { player = installPlayer(); }

    // A list reply of own and enemy badge counts and the army records.
    static Wire listReply(int32_t own, int32_t enemy, const std::vector<Wire>& armies)
    {
        // The record count is taken from the vector, so a test that wants a malformed reply has to
        // cut its bytes or give a record the wrong place.
        Wire wire = Wire().i32(own).i32(enemy).i32(static_cast<int32_t>(armies.size()));
        for (const Wire& army : armies) wire.add(army);
        return wire;
    }

    // An army record: own amount, total amount, location kind, then the place of the kind.
    static Wire army(int32_t kind, const Wire& place = Wire())
    {
        // The amounts 10 and 25 are fixed filler; no test here checks them.
        return Wire().i32(10).i32(25).i32(kind).add(place);
    }

    SampleGameData data;
    Player* player = nullptr;
};

// The place goes out in another form than it came in. The march arrives as 31, 9000000005, 12, 34
// but is sent as 9000000005 and then 31, without the last two numbers. The id is larger than 32
// bits, so a narrowed field would fail. Kind 5 has no place and sends the kind alone.
TEST_F(ArmyMessagesTest, ArmiesOfEveryLocationKindAreSentBackByTheirPlace)
{
    // Read from a list reply as the army list gets them, then sent by each army request.
    auto* list = new ProtocolArmyQueryList(0);
    EXPECT_EQ(encodedBytes(list), expectedRequest(40651, Wire().i32(0)));
    deliverReply(list, listReply(1, 2,
                                 {army(0, march(31, 9000000005LL, 12, 34)), army(1, camp(40, 41)),
                                  army(2, city(50, 51)), army(5)}));
    ASSERT_EQ(list->getResult(), 0);
    ASSERT_EQ(list->getArmies()->count(), 4u);
    const Wire places[] = {
        Wire().i32(0).i64(9000000005LL).i32(31),
        Wire().i32(1).i32(40).i32(41),
        Wire().i32(2).i32(50).i32(51),
        Wire().i32(5),
    };
    for (unsigned int i = 0; i < 4; ++i) {
        auto* army = static_cast<TroopArmy*>(list->getArmies()->objectAtIndex(i));
        MIProtocol* requests[] = {new ProtocolArmyQueryDetail(army), new ProtocolArmyReturn(army),
                                  new ProtocolArmyQueryRallyStatus(army)};
        // The three requests must differ only in their code. The code is asked of the request
        // itself, so this loop checks the payload and not the code's value.
        for (MIProtocol* request : requests) {
            EXPECT_EQ(encodedBytes(request), expectedRequest(request->getCode(), places[i])) << i;
            request->release();
        }
    }
    list->release();
}

TEST_F(ArmyMessagesTest, TheArmyBadgeIsTheSumOfBothTabsWhicheverWasAsked)
{
    const struct
    {
        int32_t kind, own, enemy, badge;
    } cases[] = {
        {0, 3, 4, 7},
        {1, 3, 4, 7},
        {1, 0, 0, 0},
        {0, 0x7fffffff, 5, 0x7fffffff},  // hostile counts stop at the int32 limit
    };
    for (const auto& c : cases) {
        // Start from a value no case expects, so that the 0 + 0 case proves the badge was written.
        player->setArmyBadgeCount(-9);
        auto* list = new ProtocolArmyQueryList(c.kind);
        deliverReply(list, listReply(c.own, c.enemy, {}));
        ASSERT_EQ(list->getResult(), 0);
        EXPECT_EQ(player->getArmyBadgeCount(), c.badge) << c.own << "+" << c.enemy;
        EXPECT_EQ(list->getOwnBadgeCount(), c.own);
        EXPECT_EQ(list->getEnemyBadgeCount(), c.enemy);
        ASSERT_NE(list->getArmies(), nullptr);
        EXPECT_EQ(list->getArmies()->count(), 0u);
        EXPECT_EQ(list->getTabNode(), nullptr);
        list->release();
    }
}

TEST_F(ArmyMessagesTest, FailedOrCutListRepliesChangeNothing)
{
    player->setArmyBadgeCount(2);
    const Wire reply = listReply(3, 4, {army(1, camp(40, 41))});
    auto* cut = new ProtocolArmyQueryList(0);
    // One byte short: both counts and nearly all of the record are there, yet the own count must
    // stay 0 and the list empty. Nothing may be kept before the whole reply has been read.
    deliverReply(cut, reply, reply.size() - 1);
    EXPECT_NE(cut->getResult(), 0);
    EXPECT_EQ(cut->getArmies()->count(), 0u);
    EXPECT_EQ(cut->getOwnBadgeCount(), 0);
    cut->release();

    auto* refused = new ProtocolArmyQueryList(0);
    // The failure carries the same complete body, which must be ignored.
    deliverFailure(refused, 20009, reply);
    EXPECT_EQ(refused->getErrorCode(), 20009);
    EXPECT_EQ(refused->getArmies()->count(), 0u);
    refused->release();

    EXPECT_EQ(player->getArmyBadgeCount(), 2);

    // A camp army whose place is a city reads with no place; the list and the badge still land.
    auto* wrongPlace = new ProtocolArmyQueryList(0);
    // The valid camp after the mismatched record shows that reading goes on at the right byte.
    deliverReply(wrongPlace, listReply(3, 4, {army(1, city(40, 41)), army(1, camp(40, 41))}));
    EXPECT_EQ(wrongPlace->getResult(), 0);
    ASSERT_EQ(wrongPlace->getArmies()->count(), 2u);
    EXPECT_EQ(static_cast<TroopArmy*>(wrongPlace->getArmies()->objectAtIndex(0))->getLocation(), nullptr);
    EXPECT_NE(static_cast<TroopArmy*>(wrongPlace->getArmies()->objectAtIndex(1))->getLocation(), nullptr);
    wrongPlace->release();
    EXPECT_EQ(player->getArmyBadgeCount(), 7);
}

TEST_F(ArmyMessagesTest, TheDetailKeepsOwnTroopsAndReinforcementsInReplyOrder)
{
    auto* detail = new ProtocolArmyQueryDetail(nullptr);
    Wire reply;
    // Each group is a count followed by owner id, owner name, troop id and amount per entry.
    reply.i32(2).i64(5).str("Me").i32(1).i32(10).i64(5).str("Me").i32(2).i32(20);
    reply.i32(1).i64(8).str("Ally").i32(3).i32(30);
    deliverReply(detail, reply);
    ASSERT_EQ(detail->getResult(), 0);
    ASSERT_EQ(detail->getOwnTroops()->count(), 2u);
    ASSERT_EQ(detail->getReinforcements()->count(), 1u);
    auto* second = static_cast<TroopMarchUnit*>(detail->getOwnTroops()->objectAtIndex(1));
    ASSERT_NE(second->getTroop(), nullptr);
    EXPECT_EQ(second->getTroop()->getId(), 2);
    EXPECT_EQ(second->getCount(), 20);
    auto* ally = static_cast<TroopMarchUnit*>(detail->getReinforcements()->objectAtIndex(0));
    EXPECT_STREQ(ally->getOwnerName()->getCString(), "Ally");
    EXPECT_EQ(ally->getOwnerId(), 8);
    detail->release();

    auto* cut = new ProtocolArmyQueryDetail(nullptr);
    // The cut falls in the last amount, 30, after both own troops were complete; they must still
    // be dropped.
    deliverReply(cut, reply, reply.size() - 2);
    EXPECT_NE(cut->getResult(), 0);
    EXPECT_EQ(cut->getOwnTroops()->count(), 0u);
    cut->release();
}

TEST_F(ArmyMessagesTest, TheReturnSetsTheLairBadgeAndTheRallyStatusKeepsItsSlots)
{
    auto* back = new ProtocolArmyReturn(nullptr);
    deliverReply(back, Wire().i32(6));
    ASSERT_EQ(back->getResult(), 0);
    EXPECT_EQ(player->getLairBadgeCount(), 6);
    back->release();

    auto* rally = new ProtocolArmyQueryRallyStatus(nullptr);
    // Size 3 of at most 5, then two slots, each an unlocked flag, name, player id and size. The
    // second slot is locked, with an empty name and id -1.
    deliverReply(
        rally, Wire().i32(3).i32(5).i32(2).i32(1).str("Bob").i64(77).i32(400).i32(0).str("").i64(-1).i32(0));
    ASSERT_EQ(rally->getResult(), 0);
    EXPECT_EQ(rally->getRallySize(), 3);
    EXPECT_EQ(rally->getRallySizeMax(), 5);
    ASSERT_EQ(rally->getSlots()->count(), 2u);
    auto* first = static_cast<TroopArmySlot*>(rally->getSlots()->objectAtIndex(0));
    EXPECT_TRUE(first->isUnlocked());
    EXPECT_EQ(first->getPlayerId(), 77);
    EXPECT_EQ(first->getSize(), 400);
    EXPECT_FALSE(static_cast<TroopArmySlot*>(rally->getSlots()->objectAtIndex(1))->isUnlocked());
    rally->release();
}

TEST_F(ProtocolRoundTripTest, AnArmyIsCalledBackAndTheLairBadgeFollows)
{
    Player* player = Player::create();
    Player::setSharedPlayer(player);
    giveHero(player);
    // The pointer is used again below, so from here on it relies on the shared player's reference.
    player->release();
    TroopArmy* army = TroopArmy::create();
    army->setLocationKind(5);
    auto* back = new ProtocolArmyReturn(army);
    // Released before sending: the request must still encode kind 5 without the caller's
    // reference.
    army->release();
    // Keeps the request readable after its reply has been handled; the release at the end gives
    // this reference back.
    back->retain();
    const LoopbackServer::Frame frame = send(back);
    EXPECT_EQ(frame.payload, expectedRequest(40653, Wire().i32(5)));
    // The reply carries the serial of the captured frame, which ties it to this request.
    server.reply(frame.serial, LoopbackServer::Fields().int32(4));
    ASSERT_TRUE(pumpUntilLogged("reply 40653"));
    EXPECT_EQ(back->getResult(), 0);
    EXPECT_EQ(player->getLairBadgeCount(), 4);
    back->release();
}

}  // namespace
