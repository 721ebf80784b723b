/*
 * Checks the alliance requests byte by byte and feeds them hand-built replies to see what they
 * change. Small builders put together wire records, which the tests join into whole payloads in
 * the order the reader expects. A typical test creates a request, hands it a reply or an error,
 * and then looks at the request's result, the alliance it was given and the shared player. Those
 * objects outlive the single request, so values left by one step are the starting point of the
 * next, and several tests rely on that. The last test sends a search through a loopback server
 * instead of calling the delivery helpers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "game/data/DataTestSupport.h"
#include "game/data/SampleGameData.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "model/alliance/Alliance.h"
#include "model/alliance/AllianceGift.h"
#include "model/Hero.h"
#include "model/push/NoticeGroup.h"
#include "model/Player.h"
#include "model/rewards/Reward.h"
#include "model/army/TroopArmy.h"
#include "model/army/TroopArmySlot.h"
#include "model/army/TroopMarchUnit.h"
#include "model/map/WorldMapItem.h"
#include "protocol/alliance/ProtocolAllianceAcceptMember.h"
#include "protocol/alliance/ProtocolAllianceArmyJoin.h"
#include "protocol/alliance/ProtocolAllianceChangeDescription.h"
#include "protocol/alliance/ProtocolAllianceChangeName.h"
#include "protocol/alliance/ProtocolAllianceChangePortrait.h"
#include "protocol/alliance/ProtocolAllianceChangeRecruitType.h"
#include "protocol/alliance/ProtocolAllianceChangeTitle.h"
#include "protocol/alliance/ProtocolAllianceClaimGift.h"
#include "protocol/alliance/ProtocolAllianceCreate.h"
#include "protocol/alliance/ProtocolAllianceExpel.h"
#include "protocol/alliance/ProtocolAllianceInvite.h"
#include "protocol/alliance/ProtocolAllianceJoin.h"
#include "protocol/alliance/ProtocolAllianceQueryApplication.h"
#include "protocol/alliance/ProtocolAllianceQueryGift.h"
#include "protocol/alliance/ProtocolAllianceQueryMember.h"
#include "protocol/alliance/ProtocolAllianceQueryShop.h"
#include "protocol/alliance/ProtocolAllianceQueryWar.h"
#include "protocol/alliance/ProtocolAllianceQuit.h"
#include "protocol/alliance/ProtocolAllianceSearch.h"
#include "protocol/alliance/ProtocolAllianceUnlockRallySlot.h"
#include "protocol/alliance/ProtocolReinforcementQuery.h"
#include "protocol/alliance/ProtocolReinforcementQueryAlliance.h"
#include "protocol/army/TroopParam.h"
#include "game/model/WireRecords.h"
#include "support/PlayerHero.h"

namespace {

// Written as an int32 id ahead of the int64 amount in the shop reply; the amount after it ends up
// as the player's alliance loyalty.
constexpr int32_t kLoyalty = 800100;
// Item id used in the rally slot replies, followed there by the player's new count of that item.
constexpr int32_t kChipItem = 100;

// A player's short summary: id, title, name, text, gold charged, city row and column, hero id,
// level and captured flag.
Wire summaryWire(int64_t id, const std::string& name)
{
    // Only the id and name vary, since the tests recognise players by id; the remaining values are
    // fixed filler that must still be present for the next record to line up.
    return Wire().i64(id).i32(0).str(name).str("").i32(0).i32(3).i32(4).i32(11).i32(7).i32(0);
}

// Alliance details record. The tests look at the id and the name; the second string is derived
// from the name, so "Home" also sends "about Home".
Wire infoWire(int64_t id, const std::string& name)
{
    return Wire().i64(id).i32(2).str(name).str("about " + name).i32(3).i32(4).i64(5000).i32(1).i64(250);
}

// The three counters go to the alliance one by one, while the player's badge count is their sum:
// 1, 2, 3 gives 6.
Wire badgeWire(int32_t wars, int32_t applications, int32_t gifts)
{
    return Wire().i32(wars).i32(applications).i32(gifts);
}

// Members 1..n, leader, officer ids.
Wire membersWire(int32_t n, int64_t leader, const std::vector<int64_t>& officers)
{
    Wire w;
    w.i32(n);
    // Each member is a short summary followed by three more int64 values, so a summary alone is
    // not a complete member record.
    for (int64_t id = 1; id <= n; ++id)
        w.add(summaryWire(id, "M" + std::to_string(id))).i64(100).i64(-1).i64(900);
    // Leader and officers are sent as bare ids after the member records, so the reader can match
    // them to members it has already read.
    w.i64(leader).i32(static_cast<int32_t>(officers.size()));
    for (int64_t id : officers) w.i64(id);
    return w;
}

// The 1 just before the summary announces a leader record. The round-trip test at the end sends 0
// there and goes straight on to the 12. The int32 after the 12 is the recruitment type.
Wire searchEntryWire(int64_t id, const std::string& name)
{
    return Wire().i64(id).i32(1).str(name).i32(2).i32(1).add(summaryWire(9, "Lead")).i32(12).i32(0).i64(100);
}

// The int64 60000 is the gift's time and the last field its claimed flag, 0 or 1. Both matter to
// the tests on refused claims and on the gift page.
Wire giftWire(int32_t id, int32_t claimed)
{
    return Wire().i32(id).str("giver").i32(2).i32(3).i64(60000).i32(claimed);
}

// One resource reward and no notices.
Wire rewardsWire()
{
    // Reads as one reward of type 1 with id 800002 and amount 300. The record stops there, so a
    // claim reply has to write its own notice count after it.
    return Wire().i32(1).i32(1).i32(800002).i64(300);
}

// Keeps the array's order, so comparing the result checks the order of a list as well as its
// contents. The array must hold Player objects, as the cast is unchecked.
std::vector<int64_t> ids(CCArray* players)
{
    std::vector<int64_t> result;
    for (unsigned int i = 0; i < players->count(); ++i)
        result.push_back(static_cast<Player*>(players->objectAtIndex(i))->getPlayerId());
    return result;
}

// The result is passed on without a release, unlike the objects from Alliance::create or
// Player::create, whose reference the caller has to give back.
CCString* text(const char* value)
{
    return CCString::create(value);
}

// Gives each test an installed player, a blank alliance and a separate member to act on. Members
// are initialised in the order they are declared, before the constructor body runs, so the sample
// data is in place before any model object is made.
class AllianceMessagesTest : public ModelTest
{
protected:
    AllianceMessagesTest()
    {
        player = installPlayer();
        player->setPlayerId(5);
        // Starting gold that failed or cut replies must leave untouched; the replies carry other
        // amounts, such as 400, 900 or 1, so a wrong update shows.
        player->setGold(1000);
    }
    ~AllianceMessagesTest() override
    {
        // Both objects come from create and the fixture holds that reference until here. Requests
        // built on them must be released inside the test.
        alliance->release();
        member->release();
    }

    Player* summary(int64_t id)
    {
        Player* p = Player::create();
        p->setPlayerId(id);
        p->autorelease();
        return p;
    }

    // Stays first among the members: it is then built before the alliance and the member, and
    // destroyed after the destructor body has released them.
    SampleGameData data;
    Player* player = nullptr;
    Alliance* alliance = Alliance::create();
    // Built in a lambda so that the id is set as part of initialisation. Requests about a member
    // are expected to carry this 7001.
    Player* member = [] {
        Player* p = Player::create();
        p->setPlayerId(7001);
        return p;
    }();
};

// Encodes each request without sending it and compares the bytes with the message code followed by
// the listed fields. Arguments that the server does not need must not show up in those bytes.
TEST_F(AllianceMessagesTest, EveryRequestWritesItsFieldsAfterTheCode)
{
    ASSERT_FALSE(data.failed);
    TroopArmy* army = TroopArmy::create();
    // Kind 2 and position 12, 34 are the first three numbers that both rally requests write.
    army->setLocationKind(2);
    WorldMapItem* city = WorldMapItem::create(12, 34);
    army->setLocation(city);
    // The army keeps the location alive from here on; the requests encoded further down still read
    // 12 and 34 from it.
    city->release();
    TroopArmySlot* slot = TroopArmySlot::create();
    CCArray* troops = CCArray::create();
    // Gives 10 of troop 1 and 20 of troop 2, which the rally request writes as a count and then
    // pairs: 2, 1, 10, 2, 20.
    for (int32_t id : {1, 2}) {
        auto* entry = new TroopParam(TroopCache::sharedTroopCache()->getTroop(id), 10 * id);
        troops->addObject(entry);
        // The array holds its own reference, so the one from new has to be given back.
        entry->release();
    }
    // The gift gets its id 77 by reading a record, the same way it would from a reply; the claim
    // request then sends just that id.
    AllianceGift* gift = AllianceGift::create();
    MISocketBuffer* giftRecord = giftWire(77, 0).buffer();
    ASSERT_TRUE(gift->readFromBuffer(giftRecord));
    // buffer() hands over a reference, so each buffer made this way is released once it has been
    // read.
    giftRecord->release();

    struct Case
    {
        const char* name;
        // A factory rather than a finished request, so each request is made, checked and released
        // within one pass of the loop. The lambdas capture by reference and need the local objects
        // to live until the loop ends.
        std::function<MIProtocol*()> make;
        int32_t code;
        Wire fields;
    };
    // Some rows pin down edge cases. A null name is written as an empty string, not left out.
    // Changing only the recruit requirement sends 0 in place of the given type 1. The second
    // argument of the member query is not sent at all. Joining a rally with a null troop list
    // still writes a count of 0, so the server finds the field it expects.
    const std::vector<Case> cases = {
        {"create", [&] { return new ProtocolAllianceCreate(text("Iron Pact"), 3); }, 40301,
         Wire().str("Iron Pact").i32(3)},
        {"create without a name", [&] { return new ProtocolAllianceCreate(nullptr, 0); }, 40301,
         Wire().str("").i32(0)},
        {"search", [&] { return new ProtocolAllianceSearch(0x123456789LL); }, 40302,
         Wire().i64(0x123456789LL)},
        {"join", [&] { return new ProtocolAllianceJoin(42); }, 40303, Wire().i64(42)},
        {"query member", [&] { return new ProtocolAllianceQueryMember(alliance, 1); }, 40304, Wire()},
        {"accept", [&] { return new ProtocolAllianceAcceptMember(alliance, member, 1); }, 40305,
         Wire().i64(7001).i32(1)},
        {"refuse", [&] { return new ProtocolAllianceAcceptMember(alliance, member, 0); }, 40305,
         Wire().i64(7001).i32(0)},
        {"query shop", [&] { return new ProtocolAllianceQueryShop(alliance); }, 40306, Wire()},
        {"claim gift", [&] { return new ProtocolAllianceClaimGift(alliance, gift); }, 40307, Wire().i32(77)},
        {"change name", [&] { return new ProtocolAllianceChangeName(alliance, text("Oak")); }, 40308,
         Wire().str("Oak")},
        {"change portrait", [&] { return new ProtocolAllianceChangePortrait(alliance, 6); }, 40309,
         Wire().i32(6)},
        {"recruit type switch",
         [&] { return new ProtocolAllianceChangeRecruitType(alliance, 1, 5000, false); }, 40310,
         Wire().i32(1).i64(5000)},
        {"recruit requirement only",
         [&] { return new ProtocolAllianceChangeRecruitType(alliance, 1, 7000, true); }, 40310,
         Wire().i32(0).i64(7000)},
        {"change title", [&] { return new ProtocolAllianceChangeTitle(alliance, member, 2); }, 40311,
         Wire().i64(7001).i32(2)},
        {"quit", [&] { return new ProtocolAllianceQuit(); }, 40312, Wire()},
        {"expel", [&] { return new ProtocolAllianceExpel(member); }, 40313, Wire().i64(7001)},
        {"query gift", [&] { return new ProtocolAllianceQueryGift(alliance); }, 40314, Wire()},
        {"query application", [&] { return new ProtocolAllianceQueryApplication(alliance); }, 40315, Wire()},
        {"change description", [&] { return new ProtocolAllianceChangeDescription(alliance, text("")); },
         40316, Wire().str("")},
        {"invite", [&] { return new ProtocolAllianceInvite(member); }, 40318, Wire().i64(7001)},
        {"reinforcements here", [&] { return new ProtocolReinforcementQuery(); }, 40319, Wire()},
        {"reinforcements at an ally", [&] { return new ProtocolReinforcementQueryAlliance(member); }, 40320,
         Wire().i64(7001)},
        {"unlock rally slot", [&] { return new ProtocolAllianceUnlockRallySlot(army, 3, slot, 0); }, 40321,
         Wire().i32(2).i32(12).i32(34).i32(3).i32(0)},
        {"query war", [&] { return new ProtocolAllianceQueryWar(alliance); }, 40317, Wire()},
        {"join a rally", [&] { return new ProtocolAllianceArmyJoin(army, troops); }, 40322,
         Wire().i32(2).i32(12).i32(34).i32(2).i32(1).i32(10).i32(2).i32(20)},
        {"join a rally without troops", [&] { return new ProtocolAllianceArmyJoin(army, nullptr); }, 40322,
         Wire().i32(2).i32(12).i32(34).i32(0)},
    };
    for (const Case& c : cases) {
        MIProtocol* request = c.make();
        EXPECT_EQ(encodedBytes(request), expectedRequest(c.code, c.fields)) << c.name;
        EXPECT_EQ(request->getCode(), c.code) << c.name;
        request->release();
    }
    // Released only now because the factories above refer to these objects.
    army->release();
    slot->release();
    gift->release();
}

// The create reply is read as the new id, a gold update, the details, the counters and the
// members, and must fill both the request's alliance and the player.
TEST_F(AllianceMessagesTest, CreatingTakesTheCostAndKeepsTheNewAllianceWithItsMembers)
{
    ASSERT_FALSE(data.failed);
    auto* request = new ProtocolAllianceCreate(text("Iron Pact"), 3);
    deliverReply(request, Wire()
                              .i64(88)
                              .add(wire::goldUpdate(400))
                              .add(infoWire(88, "Iron Pact"))
                              .add(badgeWire(1, 2, 3))
                              .add(membersWire(2, 2, {2})));
    ASSERT_EQ(request->getResult(), 0);
    EXPECT_EQ(player->getAllianceId(), 88);
    EXPECT_EQ(player->getGold(), 400);
    EXPECT_EQ(player->getAllianceBadgeCount(), 6);
    ASSERT_NE(request->getAlliance(), nullptr);
    EXPECT_STREQ(request->getAlliance()->getName()->getCString(), "Iron Pact");
    // The records arrive as 1, 2 but the list must read 2, 1: member order is not wire order, and
    // here the leader, 2, stands first.
    EXPECT_EQ(ids(request->getAlliance()->getMembers()), (std::vector<int64_t>{2, 1}));
    request->release();
}

TEST_F(AllianceMessagesTest, SearchAndJoinReadAnAllianceOnlyWhenTheFlagIsOne)
{
    ASSERT_FALSE(data.failed);
    // A value no reply here carries, so the check after the loop can tell that the player's
    // alliance id was never written.
    player->setAllianceId(-1);
    // Includes 2 and -1 to show that the flag is compared with 1 exactly and not just tested for
    // being non-zero.
    for (int32_t flag : {0, 2, -1}) {
        SCOPED_TRACE(flag);
        // Whatever follows the flag is not the message's.
        auto* search = new ProtocolAllianceSearch(42);
        deliverReply(search, Wire().i32(flag).i32(99));
        EXPECT_EQ(search->getResult(), 0);
        EXPECT_EQ(search->getAlliance(), nullptr);
        // The four bytes left over are the int32 99. Unread data at the end does not turn the
        // reply into a failure.
        EXPECT_EQ(search->getReceiveBuffer()->getRemaining(), 4);
        search->release();
        auto* join = new ProtocolAllianceJoin(42);
        deliverReply(join, Wire().i32(flag).i32(99));
        EXPECT_EQ(join->getAlliance(), nullptr);
        EXPECT_EQ(join->getReceiveBuffer()->getRemaining(), 4);
        join->release();
    }
    EXPECT_EQ(player->getAllianceId(), -1);

    // With flag 1 a search reads one list entry, leader included, while the join below reads the
    // full details, counters and members.
    auto* search = new ProtocolAllianceSearch(42);
    deliverReply(search, Wire().i32(1).add(searchEntryWire(42, "Found")));
    ASSERT_NE(search->getAlliance(), nullptr);
    EXPECT_EQ(search->getAlliance()->getId(), 42);
    ASSERT_NE(search->getAlliance()->getLeader(), nullptr);
    EXPECT_EQ(search->getAlliance()->getLeader()->getPlayerId(), 9);
    search->release();

    auto* join = new ProtocolAllianceJoin(42);
    deliverReply(join,
                 Wire().i32(1).add(infoWire(42, "Open")).add(badgeWire(0, 0, 1)).add(membersWire(1, 1, {})));
    ASSERT_NE(join->getAlliance(), nullptr);
    // Joining also updates the player: the alliance id becomes 42 and the badge count 0 + 0 + 1 =
    // 1.
    EXPECT_EQ(player->getAllianceId(), 42);
    EXPECT_EQ(player->getAllianceBadgeCount(), 1);
    join->release();
}

// The reply's first number picks its shape: 1 brings the player's whole alliance, 0 a counted list
// of alliances to join.
TEST_F(AllianceMessagesTest, QueryMemberRefillsTheGivenAllianceOrMakesOneOrListsAlliancesToJoin)
{
    ASSERT_FALSE(data.failed);
    // Used for two requests, so the only difference between them is whether an alliance was passed
    // in.
    const Wire whole =
        Wire().i32(1).add(infoWire(31, "Home")).add(badgeWire(0, 1, 0)).add(membersWire(3, 2, {2, 3}));

    auto* refill = new ProtocolAllianceQueryMember(alliance, 1);
    deliverReply(refill, whole);
    // The passed alliance is refilled in place, so code that already holds the pointer sees the
    // new data.
    EXPECT_EQ(refill->getAlliance(), alliance);
    EXPECT_EQ(alliance->getId(), 31);
    EXPECT_EQ(ids(alliance->getOfficers()), (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(refill->getAlliances()->count(), 0u);
    refill->release();

    // With null there is nothing to refill, so the request must make an alliance of its own and
    // leave the fixture's alone.
    auto* fresh = new ProtocolAllianceQueryMember(nullptr, 0);
    deliverReply(fresh, whole);
    ASSERT_NE(fresh->getAlliance(), nullptr);
    EXPECT_NE(fresh->getAlliance(), alliance);
    EXPECT_EQ(fresh->getAlliance()->getId(), 31);
    fresh->release();

    auto* list = new ProtocolAllianceQueryMember(nullptr, 0);
    deliverReply(list, Wire().i32(0).i32(2).add(searchEntryWire(1, "A")).add(searchEntryWire(2, "B")));
    EXPECT_EQ(list->getResult(), 0);
    EXPECT_EQ(list->getAlliance(), nullptr);
    ASSERT_EQ(list->getAlliances()->count(), 2u);
    EXPECT_EQ(static_cast<Alliance*>(list->getAlliances()->objectAtIndex(1))->getId(), 2);
    list->release();

    auto* none = new ProtocolAllianceQueryMember(nullptr, 0);
    // A negative count is taken as an empty list and still succeeds, unlike a count too large for
    // the remaining bytes, which fails.
    deliverReply(none, Wire().i32(0).i32(-5));
    EXPECT_EQ(none->getResult(), 0);
    EXPECT_EQ(none->getAlliances()->count(), 0u);
    none->release();
}

// The request's own accept argument decides how the reply is read, since the reply has no field
// that tells the two shapes apart.
TEST_F(AllianceMessagesTest, AcceptingReadsTheDetailsBeforeTheCountersRefusingOnlyTheCounters)
{
    ASSERT_FALSE(data.failed);
    auto* accept = new ProtocolAllianceAcceptMember(alliance, member, 1);
    deliverReply(accept, Wire().add(infoWire(31, "Home")).add(badgeWire(0, 4, 0)));
    EXPECT_EQ(accept->getResult(), 0);
    EXPECT_EQ(alliance->getId(), 31);
    EXPECT_EQ(alliance->getApplicationCount(), 4);
    EXPECT_EQ(accept->getApplicant(), member);
    accept->release();

    auto* refuse = new ProtocolAllianceAcceptMember(alliance, member, 0);
    // Only the three counters are sent. Looking for details first would take them for an alliance
    // id and run out of bytes.
    deliverReply(refuse, badgeWire(0, 3, 0));
    EXPECT_EQ(refuse->getResult(), 0);
    EXPECT_EQ(refuse->getReceiveBuffer()->getRemaining(), 0);
    // Drops from the 4 left by the acceptance to 3, and the player's badge count follows as 0 + 3
    // + 0.
    EXPECT_EQ(alliance->getApplicationCount(), 3);
    EXPECT_EQ(player->getAllianceBadgeCount(), 3);
    refuse->release();
}

// The success reply carries no fields, so the request has to work out the new leader and officer
// list from its own arguments.
TEST_F(AllianceMessagesTest, AppointmentsKeepEveryOfficerOnceWithTheNewestLast)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> titles;  // given to member 3 in turn
        std::vector<int64_t> officers;
        int64_t leader;
    };
    // Each case starts with members 1 to 4, leader 1 and officers 1, 2. Title 1 for member 3 makes
    // 3 the leader, drops 1 and leaves 2, 3. Title 2 given twice leaves 1, 2, 3 because the member
    // is not added again. Title 2 and then 0 ends back at 1, 2.
    const Case cases[] = {
        {"a new leader replaces the old one and stands last", {1}, {2, 3}, 3},
        {"a chancellor named twice is listed once", {2, 2}, {1, 2, 3}, 1},
        {"a demoted officer leaves the list", {2, 0}, {1, 2}, 1},
        {"an unknown title changes nothing", {9}, {1, 2}, 1},
    };
    for (const Case& c : cases) {
        // A new alliance per case, because appointments change the officer list and would carry
        // over into the next case.
        Alliance* target = Alliance::create();
        MISocketBuffer* members = membersWire(4, 1, {1, 2}).buffer();
        ASSERT_TRUE(target->readMembers(members));
        members->release();
        // Taken from the alliance itself, so the appointee is a player that is already among its
        // members.
        Player* appointee = target->getMember(3);
        for (int32_t title : c.titles) {
            auto* request = new ProtocolAllianceChangeTitle(target, appointee, title);
            deliverReply(request);
            EXPECT_EQ(request->getResult(), 0);
            request->release();
        }
        EXPECT_EQ(ids(target->getOfficers()), c.officers) << c.name;
        ASSERT_NE(target->getLeader(), nullptr);
        EXPECT_EQ(target->getLeader()->getPlayerId(), c.leader) << c.name;
        target->release();
    }
}

TEST_F(AllianceMessagesTest, SettingsChangeTheShownAllianceOnlyOnSuccess)
{
    ASSERT_FALSE(data.failed);
    alliance->setName(text("Old"));
    // Failure goes first, while the alliance still has its starting values; after the success pass
    // an ignored failure would be harder to tell from an applied one.
    for (bool succeed : {false, true}) {
        SCOPED_TRACE(succeed);
        std::vector<MIProtocol*> requests = {
            new ProtocolAllianceChangeName(alliance, text("New")),
            new ProtocolAllianceChangePortrait(alliance, 6),
            new ProtocolAllianceChangeRecruitType(alliance, 1, 9000, false),
            new ProtocolAllianceChangeDescription(alliance, text("Hello")),
        };
        for (MIProtocol* request : requests) {
            // Renaming and changing the portrait cost gold, so their success replies hold a gold
            // update; the other two succeed with an empty reply.
            const bool paid = request->getCode() == 40308 || request->getCode() == 40309;
            if (succeed) {
                deliverReply(request, paid ? wire::goldUpdate(900) : Wire());
                EXPECT_EQ(request->getResult(), 0) << request->getCode();
            } else {
                // The error reply carries a gold update to 1 on purpose. The gold check below
                // expects 1000, so fields of a failed reply must not be applied.
                deliverFailure(request, 20013, wire::goldUpdate(1));
            }
            request->release();
        }
        EXPECT_STREQ(alliance->getName()->getCString(), succeed ? "New" : "Old");
        EXPECT_EQ(alliance->getPortraitId(), succeed ? 6 : 0);
        EXPECT_EQ(alliance->getRecruitmentType(), succeed ? 1 : 0);
        EXPECT_EQ(alliance->getRecruitmentFactor(), succeed ? 9000 : 0);
        // Folded into one truth value because the notice may still be null after the failure pass,
        // and compare must not be called on it then.
        EXPECT_EQ(alliance->getNotice() != nullptr && alliance->getNotice()->compare("Hello") == 0, succeed);
        EXPECT_EQ(player->getGold(), succeed ? 900 : 1000);
    }

    // Follows the success pass, which left type 1 and factor 9000. A requirement-only change puts
    // the type at 0, matching the 0 it sends, and applies the new factor.
    auto* requirement = new ProtocolAllianceChangeRecruitType(alliance, 1, 1234, true);
    EXPECT_TRUE(requirement->isRequirementOnly());
    deliverReply(requirement);
    EXPECT_EQ(alliance->getRecruitmentType(), 0);
    EXPECT_EQ(alliance->getRecruitmentFactor(), 1234);
    requirement->release();
}

// Each page query writes into the alliance it was given, and the counters at or near the start of
// the reply refresh the badges as well.
TEST_F(AllianceMessagesTest, PageQueriesRefillTheirPage)
{
    ASSERT_FALSE(data.failed);
    auto* shop = new ProtocolAllianceQueryShop(alliance);
    deliverReply(shop, Wire().add(infoWire(31, "Home")).add(badgeWire(1, 0, 0)).i32(kLoyalty).i64(777));
    EXPECT_EQ(shop->getResult(), 0);
    EXPECT_EQ(alliance->getId(), 31);
    EXPECT_EQ(player->getAllianceLoyalty(), 777);
    shop->release();

    auto* gifts = new ProtocolAllianceQueryGift(alliance);
    deliverReply(gifts, Wire()
                            .add(badgeWire(0, 0, 2))
                            .i32(4)
                            .i64(1500)
                            .i32(3)
                            .add(giftWire(1, 0))
                            .add(giftWire(2, 1))
                            .add(giftWire(3, 0)));
    EXPECT_EQ(gifts->getResult(), 0);
    EXPECT_EQ(alliance->getGiftLevel(), 4);
    // Three gifts are sent and two are kept: gift 2 arrives with its claimed flag set and is left
    // out of the list.
    EXPECT_EQ(alliance->getGifts()->count(), 2u);
    gifts->release();

    auto* applicants = new ProtocolAllianceQueryApplication(alliance);
    deliverReply(applicants,
                 Wire().add(badgeWire(0, 1, 0)).i32(1).add(summaryWire(61, "Asker")).str("").i64(5));
    EXPECT_EQ(applicants->getResult(), 0);
    // The applicant record is a summary with a string and an int64 after it; both have to be read
    // even though only the id is checked.
    EXPECT_EQ(ids(alliance->getApplicants()), (std::vector<int64_t>{61}));
    EXPECT_EQ(player->getAllianceBadgeCount(), 1);
    applicants->release();

    // One outgoing army without an owner, one incoming army.
    auto* wars = new ProtocolAllianceQueryWar(alliance);
    deliverReply(wars, Wire()
                           .add(badgeWire(2, 0, 0))
                           .i32(0)
                           .i32(1)
                           .i32(10)
                           .i32(50)
                           .i32(4)
                           .i32(0)
                           .i32(1)
                           .i32(5)
                           .i32(5)
                           .i32(4));
    EXPECT_EQ(wars->getResult(), 0);
    // The war count comes from the counter record and the list length from the armies that were
    // read, so these are two separate checks that happen to agree on 2.
    EXPECT_EQ(alliance->getWarCount(), 2);
    ASSERT_EQ(alliance->getWars()->count(), 2u);
    // Also fixes the order: the incoming army stands after the outgoing one.
    EXPECT_TRUE(static_cast<TroopArmy*>(alliance->getWars()->objectAtIndex(1))->isIncoming());
    wars->release();
}

TEST_F(AllianceMessagesTest, ClaimingAGiftMarksItAndTakesTheRewardsAndNotices)
{
    ASSERT_FALSE(data.failed);
    AllianceGift* gift = AllianceGift::create();
    auto* request = new ProtocolAllianceClaimGift(alliance, gift);
    // One notice: the gold became 1500.
    deliverReply(request, Wire()
                              .add(badgeWire(0, 0, 1))
                              .i32(5)
                              .i64(2500)
                              .add(rewardsWire())
                              .i32(1)
                              .i32(0)
                              .i64(500)
                              .add(wire::goldUpdate(1500)));
    ASSERT_EQ(request->getResult(), 0);
    // The reply has no gift record, so the mark must be set by the request on the gift object it
    // was created with.
    EXPECT_TRUE(gift->isClaimed());
    EXPECT_EQ(alliance->getGiftLevel(), 5);
    EXPECT_EQ(alliance->getGiftExperience(), 2500);
    EXPECT_EQ(alliance->getGiftCount(), 1);
    ASSERT_EQ(request->getRewards()->count(), 1u);
    EXPECT_EQ(static_cast<Reward*>(request->getRewards()->objectAtIndex(0))->getAmount(), 300);
    EXPECT_EQ(request->getNoticeGroup()->getNotices()->count(), 1u);
    // The amount comes from the gold update nested in the notice, which shows that notices are
    // applied to the player and not just collected.
    EXPECT_EQ(player->getGold(), 1500);
    request->release();
    gift->release();
}

// Two error codes say something about the gift itself, and the request has to bring the gift in
// line with them although the claim failed.
TEST_F(AllianceMessagesTest, AClaimRefusedAsClaimedOrExpiredUpdatesTheGift)
{
    struct Case
    {
        int32_t error;
        bool claimed;
        int64_t time;
    };
    // All three start unclaimed with time 60000. 20019 marks the gift claimed and keeps the time,
    // 20011 sets the time to 0 without claiming it, and 20013 leaves both as they were.
    for (const Case& c : {Case{20019, true, 60000}, Case{20011, false, 0}, Case{20013, false, 60000}}) {
        AllianceGift* gift = AllianceGift::create();
        MISocketBuffer* record = giftWire(4, 0).buffer();
        ASSERT_TRUE(gift->readFromBuffer(record));
        record->release();
        auto* request = new ProtocolAllianceClaimGift(alliance, gift);
        deliverFailure(request, c.error);
        EXPECT_EQ(request->getErrorCode(), c.error);
        EXPECT_EQ(gift->isClaimed(), c.claimed) << c.error;
        EXPECT_EQ(gift->getTime(), c.time) << c.error;
        EXPECT_EQ(request->getRewards()->count(), 0u);
        request->release();
        gift->release();
    }
}

// A request must hold back what it reads until the whole reply has been parsed. Applying fields as
// they come would leave the alliance or player half updated when the bytes run out.
TEST_F(AllianceMessagesTest, AReplyThatRunsPastItsPayloadFailsAndChangesNothing)
{
    ASSERT_FALSE(data.failed);
    // Starting values that differ from what the replies carry: the counters there add up to 3, not
    // 9, and the names and ids differ too.
    alliance->setName(text("Before"));
    player->setAllianceBadgeCount(9);
    player->setAllianceId(-1);
    struct Case
    {
        const char* name;
        std::function<MIProtocol*()> make;
        Wire reply;
    };
    const std::vector<Case> cases = {
        {"refill", [&] { return new ProtocolAllianceQueryMember(alliance, 1); },
         Wire().i32(1).add(infoWire(31, "Home")).add(badgeWire(1, 1, 1)).add(membersWire(2, 1, {1}))},
        {"create", [&] { return new ProtocolAllianceCreate(text("X"), 1); },
         Wire()
             .i64(88)
             .add(wire::goldUpdate(1))
             .add(infoWire(88, "X"))
             .add(badgeWire(1, 1, 1))
             .add(membersWire(1, 1, {}))},
        {"shop", [&] { return new ProtocolAllianceQueryShop(alliance); },
         Wire().add(infoWire(31, "Home")).add(badgeWire(1, 1, 1)).i32(kLoyalty).i64(777)},
        {"rename", [&] { return new ProtocolAllianceChangeName(alliance, text("After")); }, wire::goldUpdate(1)},
    };
    for (const Case& c : cases) {
        // Every cut of the payload (result word included) short of its end.
        for (size_t cut = 0; cut < c.reply.size() + 4; ++cut) {
            // Each cut gets a new request, because the result and anything read belong to that one
            // delivery. The 4 added to the size stands for the result word, so the last cut is one
            // byte short of complete.
            MIProtocol* request = c.make();
            deliverReply(request, c.reply, cut);
            ASSERT_NE(request->getResult(), 0) << c.name << " cut at " << cut;
            request->release();
        }
        // Alliance and player are not reset between cuts or cases, so a change made by a single
        // cut would still be visible here.
        EXPECT_STREQ(alliance->getName()->getCString(), "Before") << c.name;
        EXPECT_EQ(alliance->getId(), 0) << c.name;
        EXPECT_EQ(alliance->getMembers()->count(), 0u) << c.name;
        EXPECT_EQ(player->getAllianceBadgeCount(), 9) << c.name;
        EXPECT_EQ(player->getAllianceId(), -1) << c.name;
        EXPECT_EQ(player->getGold(), 1000) << c.name;
        EXPECT_EQ(player->getAllianceLoyalty(), 0) << c.name;
    }
}

TEST_F(AllianceMessagesTest, AListCountTheBytesCannotHoldOrAnUnknownRewardFailsTheReply)
{
    ASSERT_FALSE(data.failed);
    auto* list = new ProtocolAllianceQueryMember(nullptr, 0);
    // The count claims over two billion entries but bytes for one follow. The reader has to fail
    // instead of looping or reserving memory on the strength of the count.
    deliverReply(list, Wire().i32(0).i32(0x7fffffff).add(searchEntryWire(1, "A")));
    EXPECT_NE(list->getResult(), 0);
    // The one entry that could be read must not stay in the list either.
    EXPECT_EQ(list->getAlliances()->count(), 0u);
    list->release();

    AllianceGift* gift = AllianceGift::create();
    auto* claim = new ProtocolAllianceClaimGift(alliance, gift);
    // Reward type 9 does not exist; what follows cannot be read.
    deliverReply(claim, Wire().add(badgeWire(0, 0, 0)).i32(5).i64(1).i32(1).i32(9).i32(0).i32(0).i32(0));
    // The level 5 and experience 1 ahead of the bad reward were readable, yet the claim must fail
    // as a whole: the gift stays unclaimed and the level stays at its initial 1.
    EXPECT_NE(claim->getResult(), 0);
    EXPECT_FALSE(gift->isClaimed());
    EXPECT_EQ(alliance->getGiftLevel(), 1);
    claim->release();
    gift->release();
}

TEST_F(AllianceMessagesTest, ReinforcementsKeepUnitsWithTroopsAndSkipUnknownTroopsWithALogLine)
{
    ASSERT_FALSE(data.failed);
    // Has to exist before the reply is delivered, since the skipped troop is logged while the
    // reply is being read.
    CapturedLog log;
    auto* request = new ProtocolReinforcementQuery();
    // Two groups: a known troop, an empty unit, a troop id the table lacks; then one more unit.
    deliverReply(request, Wire()
                              .i32(2)
                              .i32(3)
                              .i64(61)
                              .str("Ally")
                              .i32(1)
                              .i32(40)
                              .i64(61)
                              .str("Ally")
                              .i32(2)
                              .i32(0)
                              .i64(62)
                              .str("Other")
                              .i32(987654)
                              .i32(10)
                              .i32(1)
                              .i64(63)
                              .str("Third")
                              .i32(2)
                              .i32(5));
    const std::string logged = log.take();
    ASSERT_EQ(request->getResult(), 0);
    // Four units are sent and two remain. The one with count 0 is dropped, and so is the one whose
    // troop id is not in the table.
    ASSERT_EQ(request->getUnits()->count(), 2u);
    auto* first = static_cast<TroopMarchUnit*>(request->getUnits()->objectAtIndex(0));
    auto* last = static_cast<TroopMarchUnit*>(request->getUnits()->objectAtIndex(1));
    EXPECT_EQ(first->getCount(), 40);
    // Getting 63 here proves that the skipped units were still read in full; otherwise the second
    // group would start at the wrong byte.
    EXPECT_EQ(last->getOwnerId(), 63);
    // The log line names the message by its code but must leave out the owner's name, "Other".
    EXPECT_NE(logged.find("40319"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("Other"), std::string::npos) << logged;
    request->release();

    auto* ally = new ProtocolReinforcementQueryAlliance(member);
    // For an ally the reply is just two numbers, the garrison's present amount and its capacity,
    // with no unit list.
    deliverReply(ally, Wire().i32(1200).i32(5000));
    EXPECT_EQ(ally->getPlayer(), member);
    EXPECT_EQ(ally->getGarrisonAmount(), 1200);
    EXPECT_EQ(ally->getGarrisonCapacity(), 5000);
    ally->release();
}

TEST_F(AllianceMessagesTest, UnlockingARallySlotReadsTheItemCountAndTheSlotAsTheAnswerCarriesThem)
{
    ASSERT_FALSE(data.failed);
    // Item id and new count. Starting from 0, a count of 4 afterwards shows that this part was
    // read.
    const Wire items = Wire().i32(kChipItem).i32(4);
    // The last number, 300, is the slot size checked below for the cases that unlock it.
    const Wire slotState = Wire().i32(1).str("Mine").i64(5).i32(300);
    struct Case
    {
        const char* name;
        int32_t error;  // 0 for a success
        Wire reply;
        int32_t itemCount;
        bool unlocked;
    };
    // The error code decides which parts are read. Success has items and slot, 20019 only the
    // slot, so the count stays 0, and 20013 only the items, so the slot stays locked. 20001 sends
    // both parts and neither may be applied.
    const Case cases[] = {
        {"success", 0, Wire().add(items).add(slotState), 4, true},
        {"already unlocked", 20019, slotState, 0, true},
        {"not enough items", 20013, items, 4, false},
        {"other error", 20001, Wire().add(items).add(slotState), 0, false},
    };
    for (const Case& c : cases) {
        // A new player per case keeps an item count of 4 from carrying over into a case that
        // expects 0. The count is therefore read from the shared player below, not from the
        // fixture's pointer.
        installPlayer();
        TroopArmy* army = TroopArmy::create();
        TroopArmySlot* slot = TroopArmySlot::create();
        auto* request = new ProtocolAllianceUnlockRallySlot(army, 0, slot, 1);
        if (c.error == 0) {
            deliverReply(request, c.reply);
            EXPECT_EQ(request->getResult(), 0) << c.name;
        } else {
            deliverFailure(request, c.error, c.reply);
            EXPECT_EQ(request->getErrorCode(), c.error) << c.name;
        }
        EXPECT_EQ(Player::sharedPlayer()->getItemCount(kChipItem), c.itemCount) << c.name;
        EXPECT_EQ(slot->isUnlocked(), c.unlocked) << c.name;
        // The size is checked only where the slot state was applied; the other cases have no size
        // to compare.
        if (c.unlocked) {
            EXPECT_EQ(slot->getSize(), 300);
        }
        request->release();
        slot->release();
        army->release();
    }
}

// Adds nothing to its base, which supplies the server, the sending and the waiting; it gives these
// tests a suite name of their own.
class AllianceRoundTripTest : public ProtocolRoundTripTest
{
};

TEST_F(AllianceRoundTripTest, ASearchGoesOutAndItsFoundAllianceReachesTheMainLayer)
{
    Player* player = Player::create();
    Player::setSharedPlayer(player);
    giveHero(player);
    // The shared player remains in use after this, so it lives on the reference held by
    // setSharedPlayer.
    player->release();
    auto* request = new ProtocolAllianceSearch(42);
    // Keeps the request alive past sending and reply handling so its alliance can be checked; the
    // release at the end gives this reference back.
    request->retain();
    const LoopbackServer::Frame frame = send(request);
    EXPECT_EQ(frame.payload, expectedRequest(40302, Wire().i64(42)));
    // The reply repeats the serial of the received frame, which ties it to the waiting request.
    // After the flag comes an entry without a leader: the 0 after the 2 means that no summary
    // follows, and the next fields are 12, recruitment type 1 and 800.
    server.reply(frame.serial, LoopbackServer::Fields()
                                   .int32(1)
                                   .int64(42)
                                   .int32(1)
                                   .string("Found")
                                   .int32(2)
                                   .int32(0)
                                   .int32(12)
                                   .int32(1)
                                   .int64(800));
    // The reply arrives asynchronously, so the alliance may be looked at only after the log shows
    // that message 40302 was handled.
    ASSERT_TRUE(pumpUntilLogged("reply 40302"));
    ASSERT_NE(request->getAlliance(), nullptr);
    EXPECT_STREQ(request->getAlliance()->getName()->getCString(), "Found");
    EXPECT_EQ(request->getAlliance()->getRecruitmentType(), 1);
    request->release();
}

}  // namespace
