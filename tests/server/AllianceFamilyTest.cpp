/*
 * Drives a game server's alliance requests over a socket and checks both the raw replies and what
 * the client's own protocol classes read from them. outcome() sends bytes and looks at nothing but
 * the result and error code, while exchange() hands the reply to a client protocol object whose
 * getters the tests then inspect. Players sit on connections of their own, reached by position
 * through as(). A test's steps build on one another: the saved database carries state across
 * stop() and start(), after which reconnect() has to renew the connections, and serverNow is
 * pushed forward instead of waiting.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SocketServerTest.h"
#include "core/CCArray.h"
#include "core/CCString.h"
#include "model/alliance/Alliance.h"
#include "model/alliance/AllianceGift.h"
#include "model/mail/Mail.h"
#include "model/push/NoticeGroup.h"
#include "model/rewards/RewardItem.h"
#include "protocol/alliance/ProtocolAllianceAcceptMember.h"
#include "protocol/alliance/ProtocolAllianceClaimGift.h"
#include "protocol/alliance/ProtocolAllianceCreate.h"
#include "protocol/alliance/ProtocolAllianceQueryApplication.h"
#include "protocol/alliance/ProtocolAllianceQueryGift.h"
#include "protocol/alliance/ProtocolAllianceQueryMember.h"
#include "protocol/alliance/ProtocolAllianceQueryShop.h"
#include "protocol/alliance/ProtocolAllianceSearch.h"
#include "protocol/alliance/ProtocolReinforcementQueryAlliance.h"
#include "protocol/city/ProtocolBuildingLevelUp.h"
#include "protocol/items/ProtocolPurchase.h"
#include "protocol/mail/ProtocolQueryMailList.h"
#include "protocol/orders/ProtocolPendingOrderHelp.h"
#include "protocol/orders/ProtocolPendingOrderQueryHelp.h"
#include "protocol/push/ProtocolNotifyOrderHelp.h"
#include "service/GameService.h"

namespace {

constexpr int64_t kIronVale = 1;     // the open sample alliance
constexpr int64_t kSilverCrows = 2;  // the sample that takes applications
// The two samples hold ids 1 and 2, so the first alliance founded in a test gets 3.
constexpr int64_t kFirstNew = 3;

// What the member query tells of the player's alliance.
struct Standing
{
    // Stays -1 when the member query returns no alliance, which is how the tests recognise a
    // player who is in none.
    int64_t alliance = -1;
    std::string name;
    int32_t members = 0;
    int64_t leader = -1;
    // Holds the leader's id as well as the chancellors', sorted by id, so that it can be compared
    // with a literal list.
    std::vector<int64_t> officers;
};

// Adds further logged-in players to the socket fixture, whose own client stays available as the
// default connection. The helpers cover asking for an outcome, reading a player's alliance back,
// changing gold on disk and renewing connections after a restart.
class AllianceFamilyTest : public SocketServerTest
{
protected:
    // The reply's outcome: 0 for success, else the error code; -1 without a reply.
    int32_t outcome(const Wire& request, ServerSocketClient* via = nullptr)
    {
        // Without a client given, the request goes out on the fixture's own connection.
        const std::optional<WireBytes> reply = (via != nullptr ? via : client.get())->exchange(request.bytes());
        // A reply carries its result at byte 4 and, on failure, the error code at byte 8. Eight
        // bytes are therefore the least that can tell success.
        if (!reply || reply->size() < 8) return -1;
        if (readBigEndian32(reply->data() + 4) == 0) return 0;
        // A failure reply that ends before its error code counts as no reply, so a cut-off answer
        // cannot pass for a known error.
        return reply->size() >= 12 ? static_cast<int32_t>(readBigEndian32(reply->data() + 8)) : -1;
    }

    // Asks with the client's member query and copies what the tests compare into plain values
    // before the query is released, so the result does not depend on the client's objects.
    Standing standing(ServerSocketClient* via = nullptr)
    {
        auto* query = new ProtocolAllianceQueryMember(nullptr, 1);
        EXPECT_TRUE(exchange(query, Wire().i32(40304), via));
        Standing s;
        if (Alliance* a = query->getAlliance()) {
            s.alliance = a->getId();
            s.name = a->getName() != nullptr ? a->getName()->getCString() : "";
            s.members = a->getMemberCount();
            // The member count and the member list are read separately here; a server that
            // announced one number and sent another would fail at this point.
            EXPECT_EQ(a->getMembers()->count(), static_cast<unsigned int>(s.members));
            s.leader = a->getLeader() != nullptr ? a->getLeader()->getPlayerId() : -1;
            for (unsigned int i = 0; i < a->getOfficers()->count(); ++i)
                s.officers.push_back(static_cast<Player*>(a->getOfficers()->objectAtIndex(i))->getPlayerId());
            // Sorting takes the server's order out of the comparison; tests expect ids in
            // ascending order.
            std::sort(s.officers.begin(), s.officers.end());
        }
        query->release();
        return s;
    }

    // Sets a player's gold in the saved database while the server is stopped.
    void setGold(int64_t player, int32_t gold)
    {
        // Writes straight to the SQLite file, so the new amount takes effect when the next start()
        // loads it. The callers stop the server first and reconnect afterwards.
        sqlite3* db = nullptr;
        // A failed assertion here ends setGold() but not the test that called it.
        ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
        const std::string sql = "UPDATE players SET gold = " + std::to_string(gold) + " WHERE id = " + std::to_string(player);
        // An id that matches no row still gives SQLITE_OK, so a wrong player id shows up later, in
        // the outcome of a purchase, and not here.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // Players "a", "b" ... registered on clients of their own; ids in order.
    std::vector<int64_t> registerPlayers(const std::vector<std::string>& names)
    {
        // New connections are appended to others, so positions carry on from those already there:
        // after two players have reconnected, the next one registered is as(2).
        std::vector<int64_t> ids;
        for (const std::string& name : names) {
            others.push_back(std::make_unique<ServerSocketClient>(port()));
            Player* player = logIn(channelRegister(name), others.back().get());
            // A failed login leaves -1 in its place, which keeps the ids lined up with the names.
            ids.push_back(player != nullptr ? player->getPlayerId() : -1);
        }
        return ids;
    }
    void reconnect(const std::vector<std::string>& names)
    {
        // Connections from before a restart lead to the stopped server, so they are dropped as a
        // whole. The order of names then decides who as(0), as(1) and so on are, and has to match
        // the order of the ids the test holds.
        others.clear();
        for (const std::string& name : names) {
            others.push_back(std::make_unique<ServerSocketClient>(port()));
            EXPECT_NE(logIn(channelLogin(name), others.back().get()), nullptr);
        }
    }
    // The pointer is borrowed from others and ends with the next reconnect(). The index is not
    // checked, so it must belong to a player already registered.
    ServerSocketClient* as(size_t index) { return others[index].get(); }

    std::vector<std::unique_ptr<ServerSocketClient>> others;
};

// Follows one player from outside to a lasting membership: listing, searching, applying, joining,
// then the refusals that being a member brings. The restart at the end shows that membership is
// read from the database and not just held in memory.
TEST_F(AllianceFamilyTest, SamplesAreFoundJoinedOrAppliedToAndMembershipOutlivesARestart)
{
    ASSERT_FALSE(data.failed);
    start();
    const int64_t a = registerPlayers({"a"})[0];

    // Without an alliance the member query lists both samples with their leaders.
    auto* list = new ProtocolAllianceQueryMember(nullptr, 1);
    // With no alliance of the asker's to show, the same request returns the alliances he could
    // turn to, in getAlliances().
    ASSERT_TRUE(exchange(list, Wire().i32(40304), as(0)));
    EXPECT_EQ(list->getAlliance(), nullptr);
    ASSERT_EQ(list->getAlliances()->count(), 2u);
    // The recruitment type is 0 for an alliance that anyone may join at once and 1 for one that
    // takes applications. The samples are expected in the order of their ids.
    for (const auto& [index, name, recruit] : {std::tuple{0u, "Iron Vale", 0}, std::tuple{1u, "Silver Crows", 1}}) {
        auto* entry = static_cast<Alliance*>(list->getAlliances()->objectAtIndex(index));
        EXPECT_STREQ(entry->getName()->getCString(), name);
        EXPECT_EQ(entry->getRecruitmentType(), recruit);
        EXPECT_NE(entry->getLeader(), nullptr);
    }
    list->release();

    // Searching for an id that does not exist is a successful request with an empty result, which
    // is why the exchange has to succeed for 99 too.
    for (const auto& [id, found] : {std::pair{kIronVale, true}, std::pair{kSilverCrows, true}, std::pair{int64_t{99}, false}}) {
        auto* search = new ProtocolAllianceSearch(id);
        EXPECT_TRUE(exchange(search, Wire().i32(40302).i64(id), as(0)));
        EXPECT_EQ(search->getAlliance() != nullptr, found) << id;
        search->release();
    }

    struct Case
    {
        const char* name;
        Wire request;
        int32_t result;
        int64_t allianceAfter;
    };
    // The order matters, since each case starts from what the one before left. The same request
    // 40303 applies to Silver Crows but joins Iron Vale, depending on how the alliance recruits.
    // From the joining on, searching, joining and founding are refused with 20019.
    const std::vector<Case> cases = {
        {"apply to the closed sample", Wire().i32(40303).i64(kSilverCrows), 0, -1},
        {"join an alliance that is not", Wire().i32(40303).i64(99), 20009, -1},
        {"join the open sample", Wire().i32(40303).i64(kIronVale), 0, kIronVale},
        {"join it again", Wire().i32(40303).i64(kIronVale), 20019, kIronVale},
        {"search once in one", Wire().i32(40302).i64(kSilverCrows), 20019, kIronVale},
        {"found one while in one", Wire().i32(40301).str("Mine").i32(1), 20019, kIronVale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome(c.request, as(0)), c.result);
        // The standing is read after refusals as well, to show that a refused request changed
        // nothing.
        EXPECT_EQ(standing(as(0)).alliance, c.allianceAfter);
    }
    // Joining dropped the application to the other sample.
    const Standing joined = standing(as(0));
    EXPECT_EQ(joined.name, "Iron Vale");
    // Three members the server made plus the player who joined.
    EXPECT_EQ(joined.members, 4);

    stop();
    start();
    reconnect({"a"});
    EXPECT_EQ(standing(as(0)).alliance, kIronVale);
    // The alliance id also travels in the login record, a second source besides the member query,
    // and both have to name the same alliance after the restart.
    Player* again = logIn(channelLogin("a"), as(0));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getPlayerId(), a);
    EXPECT_EQ(again->getAllianceId(), kIronVale);
}

// The power an ally sees in the member list has to equal the one the player's own client works out
// from his login record. One figure is computed on the client, the other comes from the server, so
// a change to either formula alone breaks this test.
TEST_F(AllianceFamilyTest, MembersShowThePowerTheirOwnClientsReckonFromTheirLoginRecords)
{
    ASSERT_FALSE(data.failed);
    start(true);
    ASSERT_TRUE(seeded());
    others.push_back(std::make_unique<ServerSocketClient>(port()));
    Player* player = logIn(channelRegister("strong"), as(0));
    ASSERT_NE(player, nullptr);
    const int64_t id = player->getPlayerId();
    // Taken before joining and compared later with the server's figure, so nothing between the two
    // may change the player's city or troops.
    const int64_t reckoned = player->calculatePower();
    EXPECT_GT(reckoned, 0);
    ASSERT_EQ(outcome(Wire().i32(40303).i64(kIronVale), as(0)), 0);

    auto* query = new ProtocolAllianceQueryMember(nullptr, 1);
    ASSERT_TRUE(exchange(query, Wire().i32(40304), as(0)));
    ASSERT_NE(query->getAlliance(), nullptr);
    // Keyed by name, because the neighbours are known to the test by their names and not by their
    // ids.
    std::map<std::string, int64_t> powers;
    CCArray* members = query->getAlliance()->getMembers();
    for (unsigned int i = 0; i < members->count(); ++i) {
        auto* member = static_cast<Player*>(members->objectAtIndex(i));
        if (member->getPlayerId() == id) {
            EXPECT_EQ(member->getPower(), reckoned);
        }
        powers[member->getName()->getCString()] = member->getPower();
    }
    query->release();
    // The server's neighbours in the sample alliance: a higher stronghold and more troops than a
    // new city's.
    for (const char* neighbour : {"Bertolf", "Ysolde"}) {
        SCOPED_TRACE(neighbour);
        // Has to come before the lookup below: the map's operator[] would quietly add a power of 0
        // for a name that is not there.
        ASSERT_EQ(powers.count(neighbour), 1u);
        EXPECT_GT(powers[neighbour], reckoned);
    }
}

// The sample alliances' members that the server makes never log in: they show a power of their
// own and last-seen times that differ from one another and move on with the clock.
TEST_F(AllianceFamilyTest, TheServersOwnMembersShowASamplePowerAndVariedLastSeenTimes)
{
    ASSERT_FALSE(data.failed);
    start(true);
    ASSERT_TRUE(seeded());
    others.push_back(std::make_unique<ServerSocketClient>(port()));
    Player* player = logIn(channelRegister("new"), as(0));
    ASSERT_NE(player, nullptr);
    // The asker is left out of the comparison, since he is online and his last-seen time follows
    // other rules than that of the made members.
    const int64_t self = player->getPlayerId();
    ASSERT_EQ(outcome(Wire().i32(40303).i64(kIronVale), as(0)), 0);
    // One day in milliseconds, the unit of serverNow and of the last-seen times.
    constexpr int64_t kDay = 24LL * 3600 * 1000;

    // Name to power and last seen, of every member but the asker.
    const auto members = [&] {
        std::map<std::string, std::pair<int64_t, int64_t>> shown;
        auto* query = new ProtocolAllianceQueryMember(nullptr, 1);
        EXPECT_TRUE(exchange(query, Wire().i32(40304), as(0)));
        // Without an alliance in the reply the map stays empty, and the size check after the first
        // call stops the test.
        CCArray* listed = query->getAlliance() != nullptr ? query->getAlliance()->getMembers() : nullptr;
        for (unsigned int i = 0; listed != nullptr && i < listed->count(); ++i) {
            auto* member = static_cast<Player*>(listed->objectAtIndex(i));
            if (member->getPlayerId() != self)
                shown[member->getName()->getCString()] = {member->getPower(), member->getLastOnlineAgo()};
        }
        query->release();
        return shown;
    };
    const auto before = members();
    // The three the server made and its neighbours in the alliance.
    ASSERT_GE(before.size(), 4u);
    // A set drops duplicates, so it ends up as large as the member map just when no two last-seen
    // times are equal.
    std::set<int64_t> times;
    for (const auto& [name, shown] : before) {
        SCOPED_TRACE(name);
        EXPECT_GT(shown.first, 0);
        EXPECT_GE(shown.second, 0);
        EXPECT_LT(shown.second, kDay);
        times.insert(shown.second);
    }
    EXPECT_EQ(times.size(), before.size());

    // One minute on the server's clock; the test itself does not wait.
    serverNow += 60000;
    const auto after = members();
    // Compared first, because before.at() throws for a name that the first query did not show.
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, shown] : after) {
        SCOPED_TRACE(name);
        EXPECT_EQ(shown.first, before.at(name).first);
        // A minute on: a minute longer ago, unless he came by meanwhile.
        const int64_t earlier = before.at(name).second;
        // A member last seen 500000 ms ago now has to read 560000. A smaller figure passes only
        // when it is below 60000, which means a visit within the minute just added.
        EXPECT_TRUE(shown.second == earlier + 60000 || shown.second < 60000) << earlier << " " << shown.second;
    }
}

// Founding costs 50 gold and is refused for too little gold, a malformed name, a portrait out of
// range or a name already in use. The last part checks that the successful request charges the
// price once and makes the founder the leader.
TEST_F(AllianceFamilyTest, FoundingChecksTheNameThePortraitAndTheGold)
{
    ASSERT_FALSE(data.failed);
    start();
    const int64_t a = registerPlayers({"a"})[0];
    stop();
    // Ten short of the price, so a valid name and portrait still fail, and for the gold alone.
    setGold(a, 40);
    start();
    reconnect({"a"});
    EXPECT_EQ(outcome(Wire().i32(40301).str("Dawn Watch").i32(1), as(0)), 20013);  // 40 gold of 50
    stop();
    // Plenty for what follows, so that the refusals below come from the name or the portrait and
    // not from the purse.
    setGold(a, 2000);
    start();
    reconnect({"a"});

    // Malformed names and bad portraits share the code 20004, while a name in use gives 20008.
    // Names are compared without regard to case, hence "iron vale" clashes with Iron Vale. The
    // byte C3 opens a two-byte UTF-8 sequence and cannot end a name.
    const struct
    {
        const char* name;
        std::string allianceName;
        int32_t portrait;
        int32_t result;
    } cases[] = {
        {"no name", "", 1, 20004},
        {"seventeen characters", "Seventeen Letters", 1, 20004},
        {"sixteen multi-byte characters", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9X", 1, 20004},
        {"a control character", "Dawn\tWatch", 1, 20004},
        {"a broken sequence", "Dawn\xC3", 1, 20004},
        {"a portrait past the last", "Dawn Watch", 9, 20004},
        {"a negative portrait", "Dawn Watch", -1, 20004},
        {"a sample's name in other case", "iron vale", 1, 20008},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome(Wire().i32(40301).str(c.allianceName).i32(c.portrait), as(0)), c.result);
    }
    // None of the refused requests may have left the player in a half-made alliance.
    EXPECT_EQ(standing(as(0)).alliance, -1);

    auto* create = new ProtocolAllianceCreate(CCString::create("Dawn Watch"), 3);
    ASSERT_TRUE(exchange(create, Wire().i32(40301).str("Dawn Watch").i32(3), as(0)));
    ASSERT_EQ(create->getResult(), 0);
    Alliance* made = create->getAlliance();
    ASSERT_NE(made, nullptr);
    // Id 3 also shows that the refused attempts used up no ids.
    EXPECT_EQ(made->getId(), kFirstNew);
    EXPECT_EQ(made->getPortraitId(), 3);
    EXPECT_EQ(made->getMemberCount(), 1);
    ASSERT_NE(made->getLeader(), nullptr);
    EXPECT_EQ(made->getLeader()->getPlayerId(), a);
    // 2000 less the price of 50. The client's shared player is read here, so the reply must have
    // carried the new gold and alliance id to him.
    EXPECT_EQ(Player::sharedPlayer()->getGold(), 1950);
    EXPECT_EQ(Player::sharedPlayer()->getAllianceId(), kFirstNew);
    create->release();
    EXPECT_EQ(outcome(Wire().i32(40301).str("Other").i32(1), as(0)), 20019);
}

// Plays an alliance of four through its whole life: applications, titles, expulsions, a handover,
// succession and its end. The parts depend on one another, so moving a step changes the expected
// codes and counts after it. Players a to d are as(0) to as(3), with their ids in the same order.
TEST_F(AllianceFamilyTest, TwoPlayersInOneAllianceApplyAreAcceptedAndGetTitlesOnlyFromTheRightHands)
{
    ASSERT_FALSE(data.failed);
    start();
    const std::vector<int64_t> id = registerPlayers({"a", "b", "c", "d"});
    stop();
    setGold(id[0], 1000);
    start();
    reconnect({"a", "b", "c", "d"});
    ASSERT_EQ(outcome(Wire().i32(40301).str("Dawn Watch").i32(0), as(0)), 0);
    ASSERT_EQ(outcome(Wire().i32(40310).i32(1).i64(0), as(0)), 0);  // by application from now on

    // Applications: each is listed once, the leader sees them and answers them.
    for (size_t p : {1u, 1u, 2u, 3u}) EXPECT_EQ(outcome(Wire().i32(40303).i64(kFirstNew), as(p)), 0);
    // One client-side alliance serves the application query and the later acceptance, so that the
    // test can see the second reply update what the first one filled in. It is released after
    // both.
    Alliance* held = Alliance::create();
    auto* applications = new ProtocolAllianceQueryApplication(held);
    ASSERT_TRUE(exchange(applications, Wire().i32(40315), as(0)));
    // Four requests but three entries: b applied twice, and the repetition succeeds without a
    // second listing.
    ASSERT_EQ(held->getApplicants()->count(), 3u);
    // Applicants come in the order in which they applied, b first.
    EXPECT_EQ(static_cast<Player*>(held->getApplicants()->objectAtIndex(0))->getPlayerId(), id[1]);
    EXPECT_EQ(held->getApplicationCount(), 3);
    applications->release();

    // membersAfter is the member count as the founder sees it once the step is done, refused steps
    // included.
    struct Step
    {
        const char* name;
        size_t by;
        Wire request;
        int32_t result;
        int32_t membersAfter;
    };
    // The code tells why an answer is refused: 20009 for someone in no alliance, 20025 for a
    // member without the rank, 20004 for a decision or applicant that does not fit. b moves from
    // the first to the second by being accepted. The unknown decision 7 must leave c's application
    // open, or declining c right after would fail.
    const std::vector<Step> steps = {
        {"a stranger answers", 1, Wire().i32(40305).i64(id[2]).i32(1), 20009, 1},
        {"accept b", 0, Wire().i32(40305).i64(id[1]).i32(1), 0, 2},
        {"accept b again", 0, Wire().i32(40305).i64(id[1]).i32(1), 20004, 2},
        {"a plain member answers", 1, Wire().i32(40305).i64(id[2]).i32(1), 20025, 2},
        {"a decision that is none", 0, Wire().i32(40305).i64(id[2]).i32(7), 20004, 2},
        {"decline c", 0, Wire().i32(40305).i64(id[2]).i32(0), 0, 2},
        {"accept d", 0, Wire().i32(40305).i64(id[3]).i32(1), 0, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(outcome(s.request, as(s.by)), s.result);
        EXPECT_EQ(standing(as(0)).members, s.membersAfter);
    }
    // Declining removes the application but does not make c a member.
    EXPECT_EQ(standing(as(2)).alliance, -1);
    EXPECT_EQ(standing(as(1)).alliance, kFirstNew);

    // Accepting reads the details before the counters; the client's reader agrees.
    ASSERT_EQ(outcome(Wire().i32(40303).i64(kFirstNew), as(2)), 0);
    // The applicant carries nothing but his id, since his details are to come from the server's
    // reply.
    Player* applicant = Player::create();
    applicant->setPlayerId(id[2]);
    auto* accept = new ProtocolAllianceAcceptMember(held, applicant, 1);
    applicant->release();
    ASSERT_TRUE(exchange(accept, Wire().i32(40305).i64(id[2]).i32(1), as(0)));
    EXPECT_EQ(accept->getResult(), 0);
    // a, b, d and now c.
    EXPECT_EQ(held->getMemberCount(), 4);
    // The alliance object still held the 3 from the application query, so 0 can come only from the
    // counters in this reply.
    EXPECT_EQ(held->getApplicationCount(), 0);
    accept->release();
    held->release();

    // Titles: only the leader gives them, two chancellors at most beside the leader.
    const std::vector<Step> titles = {
        {"a member names a chancellor", 1, Wire().i32(40311).i64(id[2]).i32(2), 20025, 4},
        {"b chancellor", 0, Wire().i32(40311).i64(id[1]).i32(2), 0, 4},
        {"b chancellor again", 0, Wire().i32(40311).i64(id[1]).i32(2), 0, 4},
        {"c chancellor", 0, Wire().i32(40311).i64(id[2]).i32(2), 0, 4},
        {"d chancellor, one too many", 0, Wire().i32(40311).i64(id[3]).i32(2), 20011, 4},
        {"a title that is none", 0, Wire().i32(40311).i64(id[3]).i32(3), 20004, 4},
        {"the leader's own title", 0, Wire().i32(40311).i64(id[0]).i32(0), 20004, 4},
        {"c back to member", 0, Wire().i32(40311).i64(id[2]).i32(0), 0, 4},
    };
    // In these requests 0 means plain member, 2 chancellor and 1 the leadership. Naming b a second
    // time succeeds and takes no further place, so c still fits and d, who would be the third,
    // gets 20011. Setting c back afterwards frees a place and makes c a plain member for the
    // expulsions below.
    for (const Step& s : titles) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(outcome(s.request, as(s.by)), s.result);
    }
    Standing now = standing(as(0));
    EXPECT_EQ(now.leader, id[0]);
    // The leader counts among the officers, together with the one chancellor left.
    EXPECT_EQ(now.officers, (std::vector<int64_t>{id[0], id[1]}));

    // Expelling: officers expel plain members, chancellors not each other nor the leader.
    const std::vector<Step> expels = {
        {"a member expels", 3, Wire().i32(40313).i64(id[2]), 20025, 4},
        {"the chancellor expels the leader", 1, Wire().i32(40313).i64(id[0]), 20025, 4},
        {"someone not in it", 0, Wire().i32(40313).i64(999), 20004, 4},
        {"the chancellor expels c", 1, Wire().i32(40313).i64(id[2]), 0, 3},
    };
    // c can be expelled by the chancellor b because the last title step made him a plain member
    // again. An id that belongs to no member gives 20004, and the count stays at 4 until the last
    // step.
    for (const Step& s : expels) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(outcome(s.request, as(s.by)), s.result);
        EXPECT_EQ(standing(as(0)).members, s.membersAfter);
    }
    EXPECT_EQ(standing(as(2)).alliance, -1);

    // Handing over the leadership: the old leader becomes a member.
    ASSERT_EQ(outcome(Wire().i32(40311).i64(id[3]).i32(1), as(0)), 0);
    now = standing(as(0));
    EXPECT_EQ(now.leader, id[3]);
    // a is no longer an officer, while b keeps the chancellor's title through the change of
    // leader.
    EXPECT_EQ(now.officers, (std::vector<int64_t>{id[1], id[3]}));
    // The former leader now fails like a plain member when he tries to change a title.
    EXPECT_EQ(outcome(Wire().i32(40311).i64(id[1]).i32(0), as(0)), 20025);

    // The leader leaves: the chancellor leads; the last one out ends the alliance.
    EXPECT_EQ(outcome(Wire().i32(40312), as(3)), 0);
    // b follows as leader because he is the chancellor; a is a plain member by then.
    EXPECT_EQ(standing(as(0)).leader, id[1]);
    EXPECT_EQ(outcome(Wire().i32(40312), as(3)), 20009);
    // The restart comes between the succession and the end, to show that the new leader was saved
    // too.
    stop();
    start();
    reconnect({"a", "b", "c", "d"});
    EXPECT_EQ(standing(as(1)).leader, id[1]);
    EXPECT_EQ(outcome(Wire().i32(40312), as(1)), 0);
    // a is the last member left once b has gone, so this request ends the alliance.
    EXPECT_EQ(outcome(Wire().i32(40312), as(0)), 0);
    // Searching needs a player outside an alliance, which a now is. The outcome is 0 although the
    // alliance has gone, so the search is repeated with the client's protocol to see that nothing
    // was found.
    EXPECT_EQ(outcome(Wire().i32(40302).i64(kFirstNew), as(0)), 0);
    auto* gone = new ProtocolAllianceSearch(kFirstNew);
    EXPECT_TRUE(exchange(gone, Wire().i32(40302).i64(kFirstNew), as(0)));
    EXPECT_EQ(gone->getAlliance(), nullptr);
    gone->release();
}

// Runs the settings through refusals by rank, by content and by gold, then restarts and reads back
// what the accepted cases left behind. a is the founder and b a plain member, which the column
// "by" refers to.
TEST_F(AllianceFamilyTest, OfficersChangeTheSettingsWithinTheirLimitsAndTheyAreKept)
{
    ASSERT_FALSE(data.failed);
    start();
    const std::vector<int64_t> id = registerPlayers({"a", "b"});
    stop();
    // Founding takes 50 of it. The 800 left pay for the change to Dusk Watch, but no longer for
    // the one to Noon Watch.
    setGold(id[0], 850);
    start();
    reconnect({"a", "b"});
    ASSERT_EQ(outcome(Wire().i32(40301).str("Dawn Watch").i32(0), as(0)), 0);  // 800 left
    ASSERT_EQ(outcome(Wire().i32(40303).i64(kFirstNew), as(1)), 0);

    // 200 characters are accepted as a notice, and one more is refused.
    const std::string longest(200, 'x');
    const struct
    {
        const char* name;
        size_t by;
        Wire request;
        int32_t result;
    } cases[] = {
        {"a member renames", 1, Wire().i32(40308).str("Dusk"), 20025},
        {"a member sets the recruiting", 1, Wire().i32(40310).i32(1).i64(0), 20025},
        {"a member writes the notice", 1, Wire().i32(40316).str("Hi"), 20025},
        {"a member changes the portrait", 1, Wire().i32(40309).i32(2), 20025},
        {"rename to a sample's name", 0, Wire().i32(40308).str("Silver Crows"), 20008},
        {"rename to nothing", 0, Wire().i32(40308).str(""), 20004},
        {"rename", 0, Wire().i32(40308).str("Dusk Watch"), 0},
        {"keep its own name", 0, Wire().i32(40308).str("dusk watch"), 0},
        {"rename without the gold", 0, Wire().i32(40308).str("Noon Watch"), 20013},
        {"a portrait past the last", 0, Wire().i32(40309).i32(9), 20004},
        {"a recruit type that is none", 0, Wire().i32(40310).i32(2).i64(0), 20004},
        {"a four-digit requirement", 0, Wire().i32(40310).i32(0).i64(1000), 20004},
        {"a negative requirement", 0, Wire().i32(40310).i32(0).i64(-1), 20004},
        {"open with a requirement", 0, Wire().i32(40310).i32(0).i64(250), 0},
        {"a notice one past the longest", 0, Wire().i32(40316).str(longest + "y"), 20004},
        {"a notice with a control character", 0, Wire().i32(40316).str("a\x01"), 20004},
        {"a notice of lines", 0, Wire().i32(40316).str("Line one\nLine two"), 0},
        {"the longest notice", 0, Wire().i32(40316).str(longest), 0},
    };
    // Later cases overwrite earlier ones, so the order decides what is kept: the name in small
    // letters, the requirement of 250 and the longest notice. Changing only the case of its own
    // name does not clash with itself. A line break is allowed in a notice, while the control
    // character 01 is not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome(c.request, as(c.by)), c.result);
    }
    stop();
    start();
    reconnect({"a", "b"});
    auto* query = new ProtocolAllianceQueryMember(nullptr, 1);
    // Asked by b, so this also shows that a plain member sees the settings a made.
    ASSERT_TRUE(exchange(query, Wire().i32(40304), as(1)));
    Alliance* kept = query->getAlliance();
    ASSERT_NE(kept, nullptr);
    EXPECT_STREQ(kept->getName()->getCString(), "dusk watch");
    EXPECT_STREQ(kept->getNotice()->getCString(), longest.c_str());
    EXPECT_EQ(kept->getRecruitmentType(), 0);
    EXPECT_EQ(kept->getRecruitmentFactor(), 250);
    query->release();
    // A new player's power falls short of what the open alliance asks for.
    registerPlayers({"c"});
    // The code is the same as for too little gold, here for a power below the 250 asked for.
    EXPECT_EQ(outcome(Wire().i32(40303).i64(kFirstNew), as(2)), 20013);
}

// Takes one gift through its states: open, claimed by one member, expired for another, still
// listed without time, and gone. Claims count per member, so a's claim leaves the gift open to b.
TEST_F(AllianceFamilyTest, GiftsAreClaimedOnceBeforeTheyExpire)
{
    ASSERT_FALSE(data.failed);
    start();
    registerPlayers({"a", "b"});
    for (size_t p : {0u, 1u}) ASSERT_EQ(outcome(Wire().i32(40303).i64(kIronVale), as(p)), 0);
    EXPECT_EQ(outcome(Wire().i32(40307).i32(1), nullptr), 20004);  // not logged in

    // The query fills this alliance and the claim later updates it, so both protocols have to be
    // given the same object.
    Alliance* held = Alliance::create();
    auto* gifts = new ProtocolAllianceQueryGift(held);
    ASSERT_TRUE(exchange(gifts, Wire().i32(40314), as(0)));
    ASSERT_EQ(held->getGifts()->count(), 1u);
    auto* gift = static_cast<AllianceGift*>(held->getGifts()->objectAtIndex(0));
    EXPECT_GT(gift->getTime(), 0);
    EXPECT_EQ(held->getGiftCount(), 1);
    EXPECT_EQ(held->getGiftLevel(), 1);
    gifts->release();

    // The claim gets the alliance as well as the gift, because its reply changes the gift count,
    // level and experience that the alliance object shows.
    auto* claim = new ProtocolAllianceClaimGift(held, gift);
    ASSERT_TRUE(exchange(claim, Wire().i32(40307).i32(gift->getId()), as(0)));
    ASSERT_EQ(claim->getResult(), 0);
    ASSERT_EQ(claim->getRewards()->count(), 1u);
    auto* item = dynamic_cast<RewardItem*>(claim->getRewards()->objectAtIndex(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getAmount(), 1);
    // The client's counter drops from 1 to 0 through the claim alone, without a new query.
    EXPECT_EQ(held->getGiftCount(), 0);
    EXPECT_EQ(held->getGiftExperience(), 2);  // the factor times the gift's level
    claim->release();

    // The gift's id is copied into the table here, while gift is still in the list; the queries
    // further down fill that list anew. The time in "later" is added before its request is sent.
    const struct
    {
        const char* name;
        size_t by;
        int32_t gift;
        int64_t later;
        int32_t result;
    } cases[] = {
        {"claimed already", 0, gift->getId(), 0, 20019},
        {"a gift that is none", 1, 77, 0, 20004},
        {"a week on, expired", 1, gift->getId(), 7LL * 24 * 3600 * 1000, 20011},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock only moves for the last case. b has not claimed the gift, so what stops him
        // after a week is the expiry and not an earlier claim.
        serverNow += c.later;
        EXPECT_EQ(outcome(Wire().i32(40307).i32(c.gift), as(c.by)), c.result);
    }
    // Expired gifts stay listed without time for a day, then go.
    gifts = new ProtocolAllianceQueryGift(held);
    // Asked as b, who has not claimed the gift, so what he is shown results from its age.
    ASSERT_TRUE(exchange(gifts, Wire().i32(40314), as(1)));
    ASSERT_EQ(held->getGifts()->count(), 1u);
    EXPECT_EQ(static_cast<AllianceGift*>(held->getGifts()->objectAtIndex(0))->getTime(), 0);
    gifts->release();
    // One more day on top of the week takes the expired gift off the list.
    serverNow += 24LL * 3600 * 1000;
    gifts = new ProtocolAllianceQueryGift(held);
    ASSERT_TRUE(exchange(gifts, Wire().i32(40314), as(1)));
    EXPECT_EQ(held->getGifts()->count(), 0u);
    gifts->release();
    held->release();
}

// Each claim fills the gift box; it rises at the need the client's gift bar shows for its level,
// keeping what is left over, and its last level's bar stays full.
TEST_F(AllianceFamilyTest, TheGiftBoxRisesAtTheNeedTheClientsBarShows)
{
    // The cases set the level and experience directly in the running server, so that a single
    // claim is enough to cross a threshold.
    ASSERT_FALSE(data.failed);
    start();
    registerPlayers({"a"});
    ASSERT_EQ(outcome(Wire().i32(40303).i64(kIronVale), as(0)), 0);
    const struct
    {
        const char* name;
        int32_t level;
        int64_t experience;
        int64_t need;  // as the client's bar shows it
        int32_t levelAfter;
        int64_t experienceAfter;
    } cases[] = {
        // A claim of a level-1 gift brings the factor, 2.
        {"short of the first need", 1, 247, 250, 1, 249},
        {"reaching the first need", 1, 248, 250, 2, 0},
        {"past the second need", 2, 499, 500, 3, 1},
        {"at the last level", 3, 999, 1000, 3, 1000},
    };
    // A claim adds 2. At level 1, 247 becomes 249 and stays below 250, while 248 reaches 250 and
    // turns into level 2 with 0. At level 2, 499 becomes 501, which leaves 1 after the 500 for
    // level 3. At the last level 999 would become 1001 but stops at the full bar, 1000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerAlliances::Alliance* vale = service().alliances().find(kIronVale);
        ASSERT_NE(vale, nullptr);
        vale->giftLevel = c.level;
        vale->giftExperience = c.experience;
        // A gift can be claimed once per member, so each round needs a new one. It expires an hour
        // after the server's present time, well after the claim.
        service().alliances().addGift(*vale, "Hartwin", 1, 1, serverNow.load() + 3600000);

        // A new object per round, so that figures from the round before cannot be mistaken for
        // this reply's.
        Alliance* held = Alliance::create();
        auto* gifts = new ProtocolAllianceQueryGift(held);
        ASSERT_TRUE(exchange(gifts, Wire().i32(40314), as(0)));
        gifts->release();
        ASSERT_GE(held->getGifts()->count(), 1u);
        // The gift just added is the last in the list; gifts claimed in earlier rounds may stand
        // before it.
        auto* gift = static_cast<AllianceGift*>(held->getGifts()->objectAtIndex(held->getGifts()->count() - 1));
        // Checked before the claim, because the claim can raise the level and with it the need.
        EXPECT_EQ(held->getGiftExpToNextLevel(), c.need);
        auto* claim = new ProtocolAllianceClaimGift(held, gift);
        ASSERT_TRUE(exchange(claim, Wire().i32(40307).i32(gift->getId()), as(0)));
        EXPECT_EQ(claim->getResult(), 0);
        claim->release();
        EXPECT_EQ(held->getGiftLevel(), c.levelAfter);
        EXPECT_EQ(held->getGiftExperience(), c.experienceAfter);
        held->release();
    }
}

// Helping an ally's order earns the alliance experience, and with it its next level and room for
// more members.
TEST_F(AllianceFamilyTest, HelpingAlliesRaisesTheAlliancesLevel)
{
    ASSERT_FALSE(data.failed);
    start();
    const std::vector<int64_t> id = registerPlayers({"a", "b"});
    // Both players have to be in the same alliance, or b could not help with a's order.
    for (size_t p : {0u, 1u}) ASSERT_EQ(outcome(Wire().i32(40303).i64(kIronVale), as(p)), 0);
    ServerAlliances::Alliance* vale = service().alliances().find(kIronVale);
    ASSERT_NE(vale, nullptr);
    vale->experience = 2995;  // 5 short of level 3
    // Confirms the starting level, so that a changed threshold fails here and not in the result at
    // the end.
    ASSERT_EQ(service().alliances().levelOf(*vale), 2);

    // Logging in again gives the player object whose building the level-up needs.
    Player* a = logIn(channelLogin("a"), as(0));
    ASSERT_NE(a, nullptr);
    auto* levelUp = new ProtocolBuildingLevelUp(a->getBuildingData(0));
    ASSERT_TRUE(exchange(levelUp, levelUpRequest(0), as(0)));
    ASSERT_EQ(levelUp->getResult(), 0);
    const int32_t order = levelUp->getOrder()->getOrderId();
    levelUp->release();
    // The order has to be offered for help with 40508 before an ally can help with 40509. The
    // second request names the asker by id, because order numbers are looked up under their owner.
    ASSERT_EQ(outcome(Wire().i32(40508).i32(order), as(0)), 0);
    ASSERT_EQ(outcome(Wire().i32(40509).i64(id[0]).i32(order), as(1)), 0);

    auto* query = new ProtocolAllianceQueryMember(nullptr, 1);
    ASSERT_TRUE(exchange(query, Wire().i32(40304), as(1)));
    ASSERT_NE(query->getAlliance(), nullptr);
    // The one help brings 10: 2995 becomes 3005, which passes the 3000 for level 3 and keeps the
    // rest.
    EXPECT_EQ(query->getAlliance()->getExperience(), 3005);
    EXPECT_EQ(query->getAlliance()->getLevel(), 3);
    query->release();
    // Room for members follows from the level; at level 3 it is 9.
    EXPECT_EQ(service().alliances().memberMax(*service().alliances().find(kIronVale)), 9);
}

// A letter without a recipient goes to the writer's alliance: into each member's box, the
// writer's too, and nobody else's. Without an alliance there is nobody to write to.
TEST_F(AllianceFamilyTest, ALetterWithoutARecipientGoesToEachMembersBox)
{
    ASSERT_FALSE(data.failed);
    start();
    const std::vector<int64_t> id = registerPlayers({"a", "b", "c"});
    for (size_t p : {0u, 1u}) ASSERT_EQ(outcome(Wire().i32(40303).i64(kIronVale), as(p)), 0);
    // A recipient of -1 stands for the writer's alliance. c writes the very same letter as a, so
    // the difference in outcome comes from membership alone.
    const Wire letter = Wire().i32(40203).i64(-1).str("Muster").str("Gather at dawn.");
    EXPECT_EQ(outcome(letter, as(2)), 20025);  // in no alliance
    // A letter without text is refused, and the count of one letter per box below shows that it
    // was not delivered either.
    EXPECT_EQ(outcome(Wire().i32(40203).i64(-1).str("Muster").str(""), as(0)), 20004);
    EXPECT_EQ(outcome(letter, as(0)), 0);

    // findPlayerId() turns the player's id into the index that player() takes; the two are
    // different numbers.
    const std::string writer = service().player(static_cast<size_t>(service().findPlayerId(id[0]))).name;
    for (size_t p : {0u, 1u, 2u}) {
        SCOPED_TRACE(p);
        auto* box = new ProtocolQueryMailList(0, 1, -1);
        ASSERT_TRUE(exchange(box, Wire().i32(40201).i32(0).i64(-1), as(p)));
        int letters = 0;
        for (unsigned int i = 0; box->getMails() != nullptr && i < box->getMails()->count(); ++i) {
            auto* mail = static_cast<Mail*>(box->getMails()->objectAtIndex(i));
            // The box may hold other mail, so letters are recognised by their title before they
            // are counted.
            if (mail->getTitleString() != "Muster") continue;
            ++letters;
            EXPECT_EQ(mail->getMailType(), 0);
            ASSERT_NE(mail->getSender(), nullptr);
            EXPECT_STREQ(mail->getSender()->getName()->getCString(), writer.c_str());
        }
        box->release();
        // a, the writer, and b find one letter each, and c, outside the alliance, finds none.
        EXPECT_EQ(letters, p < 2 ? 1 : 0);
    }
}

// The claim's rewards are for the reward popup; its notice puts the item into the claimant's bag
// on his client, as the server has it.
TEST_F(AllianceFamilyTest, TheItemOfAClaimedGiftIsInTheClaimantsBagOnHisClient)
{
    ASSERT_FALSE(data.failed);
    start();
    const std::vector<int64_t> id = registerPlayers({"a"});
    ASSERT_EQ(outcome(Wire().i32(40303).i64(kIronVale), as(0)), 0);
    Player* a = logIn(channelLogin("a"), as(0));
    ASSERT_NE(a, nullptr);
    // Starting from none in the bag makes the single item at the end attributable to the claim.
    ASSERT_EQ(a->getItemCount(1100), 0);

    Alliance* held = Alliance::create();
    auto* gifts = new ProtocolAllianceQueryGift(held);
    ASSERT_TRUE(exchange(gifts, Wire().i32(40314), as(0)));
    gifts->release();
    ASSERT_EQ(held->getGifts()->count(), 1u);
    auto* claim = new ProtocolAllianceClaimGift(held, static_cast<AllianceGift*>(held->getGifts()->objectAtIndex(0)));
    EXPECT_TRUE(exchange(claim, Wire().i32(40307).i32(claim->getGift()->getId()), as(0)));
    EXPECT_EQ(claim->getResult(), 0);
    // The item reaches the bag through this notice group and not through the rewards, which the
    // client only displays.
    ASSERT_NE(claim->getNoticeGroup(), nullptr);
    EXPECT_EQ(claim->getNoticeGroup()->getNotices()->count(), 1u);
    claim->release();
    held->release();
    const int64_t bag = service().player(static_cast<size_t>(service().findPlayerId(id[0]))).items.count(1100);
    EXPECT_EQ(bag, 1);
    // Player a is the object from the login above, with no second login in between, so the count
    // can have changed only through the claim's reply.
    EXPECT_EQ(a->getItemCount(1100), bag);
}

// Help cuts the asker's order short on the server, and his client is told the order as it now
// stands and who helped, on its way.
TEST_F(AllianceFamilyTest, AnAllysHelpIsPushedToTheAsker)
{
    ASSERT_FALSE(data.failed);
    start();
    const std::vector<int64_t> id = registerPlayers({"a", "b"});
    for (size_t p : {0u, 1u}) ASSERT_EQ(outcome(Wire().i32(40303).i64(kIronVale), as(p)), 0);
    Player* a = logIn(channelLogin("a"), as(0));
    ASSERT_NE(a, nullptr);
    auto* levelUp = new ProtocolBuildingLevelUp(a->getBuildingData(0));
    ASSERT_TRUE(exchange(levelUp, levelUpRequest(0), as(0)));
    ASSERT_EQ(levelUp->getResult(), 0);
    const int32_t order = levelUp->getOrder()->getOrderId();
    levelUp->release();
    // The client must already hold the order, because the push is expected to change that very
    // entry.
    ASSERT_NE(a->getPendingOrder(order), nullptr);
    const int64_t before = a->getPendingOrder(order)->getRemainingTime();
    ASSERT_EQ(outcome(Wire().i32(40508).i32(order), as(0)), 0);
    // Drops what was pushed while joining and asking, so that the loop below reads only what
    // follows the help.
    as(0)->pushes().clear();

    ASSERT_EQ(outcome(Wire().i32(40509).i64(id[0]).i32(order), as(1)), 0);
    std::optional<WireBytes> told;
    // Pushes of other kinds may arrive first and are passed over; the loop also ends when nothing
    // more comes, and then told stays empty.
    while (const std::optional<WireBytes> push = as(0)->next()) {
        // A push has its protocol number at byte 4, where a reply has its result.
        if (push->size() >= 8 && readBigEndian32(push->data() + 4) == 51004) {
            told = push;
            break;
        }
    }
    ASSERT_TRUE(told.has_value());
    MIProtocol* decoded = decodeServerPush(*told);
    auto* helped = dynamic_cast<ProtocolNotifyOrderHelp*>(decoded);
    ASSERT_NE(helped, nullptr);
    // Nothing left in the buffer shows that the client's reader and the server's writer agree on
    // the whole layout.
    EXPECT_EQ(helped->getReceiveBuffer()->getRemaining(), 0);
    ASSERT_NE(helped->getHelpingPlayer(), nullptr);
    EXPECT_EQ(helped->getHelpingPlayer()->getPlayerId(), id[1]);
    // The same object, not an equal one: the push has to update the order in the player's list,
    // since the screens showing that list would not see a copy.
    EXPECT_EQ(helped->getOrder(), a->getPendingOrder(order));
    // Help takes off 60000 ms and time passing lowers the rest further, so a drop of more than
    // 50000 leaves room for rounding without accepting an order that was not helped.
    EXPECT_LT(a->getPendingOrder(order)->getRemainingTime(), before - 50000);  // a minute off
    decoded->release();
    // The helper's own client is told nothing of it.
    EXPECT_FALSE(as(1)->next(200).has_value());
}

// The alliance shop takes loyalty, of a member only, for what the alliance's level opens, within
// the day's limit; the client is told the loyalty left and the item bought.
TEST_F(AllianceFamilyTest, TheAllianceShopSellsForLoyaltyWhatTheAlliancesLevelOpens)
{
    ASSERT_FALSE(data.failed);
    start();
    const std::vector<int64_t> id = registerPlayers({"a"});
    // Cuts off the first four bytes so that the rest can be compared byte for byte with an
    // expected reply. An answer too short gives an empty list, which equals none of the expected
    // ones.
    const auto buy = [&](int32_t offer) {
        const std::optional<WireBytes> reply = as(0)->exchange(Wire().i32(40003).i32(offer).i32(0).bytes());
        return reply && reply->size() >= 4 ? std::vector<uint8_t>(reply->begin() + 4, reply->end()) : std::vector<uint8_t>{};
    };
    // The shortest refusal, a failure result followed by its code. Refusals for too little loyalty
    // or a used-up limit carry more after it.
    const auto refused = [](int32_t error) { return Wire().i32(1).i32(error).bytes(); };
    EXPECT_EQ(buy(39), refused(20025));  // in no alliance
    ASSERT_EQ(outcome(Wire().i32(40303).i64(kIronVale), as(0)), 0);
    // Iron Vale stands at level 2.
    ServerAlliances::Alliance* vale = service().alliances().find(kIronVale);
    ASSERT_NE(vale, nullptr);
    ASSERT_EQ(service().alliances().levelOf(*vale), 2);
    // Set on the server directly, enough for two purchases at 200 but not for a third.
    vale->member(id[0])->loyalty = 450;

    // The client reads the first purchase as the shop page does.
    Player* a = logIn(channelLogin("a"), as(0));
    ASSERT_NE(a, nullptr);
    auto* first = new ProtocolPurchase(false);
    first->setShopItemId(39);
    EXPECT_TRUE(exchange(first, Wire().i32(40003).i32(39).i32(0), as(0)));
    EXPECT_EQ(first->getResult(), 0);
    first->release();
    // 450 less the price of 200, set on the client by the purchase reply itself.
    EXPECT_EQ(a->getAllianceLoyalty(), 250);
    EXPECT_EQ(a->getItemCount(1100), 1);

    const struct
    {
        const char* name;
        int32_t offer;
        std::vector<uint8_t> reply;
    } cases[] = {
        {"one for level 3", 41, refused(20025)},
        {"one for level 2, for more than there is", 40, Wire().i32(1).i32(20013).i32(800100).i64(250).i32(0).bytes()},
        {"the first again", 39,
         Wire().i32(0).i32(800100).i64(50).i32(39).i32(2).i32(1).i32(1).i32(1).i32(1100).i32(2).bytes()},
        {"the first once more", 39, Wire().i32(1).i32(20013).i32(800100).i64(50).i32(0).bytes()},
    };
    // Loyalty runs on from 250. Offer 41 fails on the level and offer 40 on the price, whose
    // refusal repeats the unchanged 250. The second purchase of 39 leaves 50 and makes two of item
    // 1100, and the third fails because 50 is below 200.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buy(c.offer), c.reply);
    }

    // At level 3 its one offer a day.
    vale->experience = 3000;
    vale->member(id[0])->loyalty = 5000;
    // The offer costs 2000: 5000 becomes 3000, and the first item 1050 is in the bag.
    EXPECT_EQ(buy(41), Wire().i32(0).i32(800100).i64(3000).i32(41).i32(1).i32(1).i32(1).i32(1).i32(1050).i32(1).bytes());
    // The limit is what refuses this one, as 3000 loyalty would still pay for it.
    EXPECT_EQ(buy(41), Wire().i32(1).i32(20014).i32(1050).i32(1).bytes());
    // A day later the limit has started afresh; the loyalty has not, so the next purchase goes
    // from 3000 to 1000.
    serverNow += 24LL * 3600 * 1000;
    EXPECT_EQ(buy(41), Wire().i32(0).i32(800100).i64(1000).i32(41).i32(1).i32(1).i32(1).i32(1).i32(1050).i32(2).bytes());

    // Kept: the loyalty spent and the items bought.
    stop();
    start();
    // Looked up anew, because vale pointed into the server's data from before the restart.
    EXPECT_EQ(service().alliances().find(kIronVale)->member(id[0])->loyalty, 1000);
    const ServerPlayer& kept = service().player(static_cast<size_t>(service().findPlayerId(id[0])));
    EXPECT_EQ(kept.items.count(1100), 2);
    EXPECT_EQ(kept.items.count(1050), 2);
}

// Goes through what allies can do for one another, with a and b as allies and c as the outsider
// who has to be refused. b starts outside as well, so that there is somebody to invite.
TEST_F(AllianceFamilyTest, AlliesInviteHelpOrdersChatAndSeeEachOthersGarrison)
{
    ASSERT_FALSE(data.failed);
    start();
    const std::vector<int64_t> id = registerPlayers({"a", "b", "c"});
    ASSERT_EQ(outcome(Wire().i32(40303).i64(kIronVale), as(0)), 0);

    // Invitations arrive as mails that name the alliance.
    EXPECT_EQ(outcome(Wire().i32(40318).i64(id[0]), as(2)), 20009);
    EXPECT_EQ(outcome(Wire().i32(40318).i64(id[1]), as(0)), 0);
    auto* mails = new ProtocolQueryMailList(0, 1, -1);
    ASSERT_TRUE(exchange(mails, Wire().i32(40201).i32(0).i64(-1), as(1)));
    bool invited = false;
    for (unsigned int i = 0; mails->getMails() != nullptr && i < mails->getMails()->count(); ++i) {
        auto* mail = static_cast<Mail*>(mails->getMails()->objectAtIndex(i));
        // Mail type 5 is the invitation, and its title is the alliance's id written as text, 1 for
        // Iron Vale.
        if (mail->getMailType() == 5) invited = mail->getTitleString() == "1";
    }
    EXPECT_TRUE(invited);
    mails->release();
    // The invitation does not make b a member; he still has to join. Inviting him after that gives
    // 20019.
    ASSERT_EQ(outcome(Wire().i32(40303).i64(kIronVale), as(1)), 0);
    EXPECT_EQ(outcome(Wire().i32(40318).i64(id[1]), as(0)), 20019);

    // Garrisons: only of an ally, asked by a member.
    const struct
    {
        const char* name;
        size_t by;
        int64_t ally;
        int32_t result;
    } garrisons[] = {
        {"an ally", 0, id[1], 0},
        {"one's own city", 0, id[0], 20009},
        {"no ally", 0, id[2], 20009},
        {"asked from no alliance", 2, id[0], 20025},
    };
    for (const auto& g : garrisons) {
        SCOPED_TRACE(g.name);
        auto* query = new ProtocolReinforcementQueryAlliance(nullptr);
        EXPECT_TRUE(exchange(query, Wire().i32(40320).i64(g.ally), as(g.by)));
        // Folds result and error code into one number, in the way outcome() does, so that the
        // table needs a single column.
        EXPECT_EQ(query->getResult() == 0 ? 0 : query->getErrorCode(), g.result);
        if (g.result == 0) {
            // An ally's city with no reinforcements is a valid answer: an amount of 0 beside a
            // capacity above 0.
            EXPECT_EQ(query->getGarrisonAmount(), 0);
            EXPECT_GT(query->getGarrisonCapacity(), 0);
        }
        query->release();
    }

    // Help: a asks for its building order, b helps once and cuts it short.
    Player* a = logIn(channelLogin("a"), as(0));
    ASSERT_NE(a, nullptr);
    auto* levelUp = new ProtocolBuildingLevelUp(a->getBuildingData(0));
    ASSERT_TRUE(exchange(levelUp, levelUpRequest(0), as(0)));
    ASSERT_EQ(levelUp->getResult(), 0);
    const int32_t order = levelUp->getOrder()->getOrderId();
    // Taken from the level-up reply, before any help, as the mark for the comparison at the end.
    const int64_t before = levelUp->getOrder()->getRemainingTime();
    levelUp->release();
    const struct
    {
        const char* name;
        size_t by;
        int32_t order;
        int32_t result;
    } asks[] = {
        {"from no alliance", 2, order, 20025},
        {"an order that is none", 0, order + 100, 20019},
        {"the order", 0, order, 0},
        {"the order again", 0, order, 20008},
    };
    // An order can be offered for help once; the second time gives 20008. Adding 100 to the real
    // number gives one that a does not have.
    for (const auto& s : asks) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(outcome(Wire().i32(40508).i32(s.order), as(s.by)), s.result);
    }
    EXPECT_EQ(outcome(Wire().i32(40510).i32(0), as(2)), 20025);
    // The first argument picks a player's own orders with 1 or the allies' requests with 0, and
    // has to match the number sent on the wire.
    auto* own = new ProtocolPendingOrderQueryHelp(1, 1);
    ASSERT_TRUE(exchange(own, Wire().i32(40510).i32(1), as(0)));
    EXPECT_EQ(own->getOrders()->count(), 1u);
    own->release();

    auto* requests = new ProtocolPendingOrderQueryHelp(0, 1);
    ASSERT_TRUE(exchange(requests, Wire().i32(40510).i32(0), as(1)));
    ASSERT_EQ(requests->getOrders()->count(), 1u);
    auto* request = static_cast<PendingOrder*>(requests->getOrders()->objectAtIndex(0));
    ASSERT_NE(request->getRequester(), nullptr);
    EXPECT_EQ(request->getRequester()->getPlayerId(), id[0]);
    // No help so far out of 5 possible.
    EXPECT_EQ(request->getHelpCount(), 0);
    EXPECT_EQ(request->getHelpLimit(), 5);
    auto* help = new ProtocolPendingOrderHelp(request);
    ASSERT_TRUE(exchange(help, Wire().i32(40509).i64(id[0]).i32(order), as(1)));
    EXPECT_EQ(help->getResult(), 0);
    EXPECT_EQ(help->getRewards()->count(), 1u);
    help->release();
    // Released after the help protocol, because request belongs to this list and help works on it.
    requests->release();
    // b has helped with this order already, hence 20019 the first time. The other two name an
    // order that the given player does not have, which gives 20009.
    for (const auto& [name, requester, helped, result] :
         {std::tuple{"again", id[0], order, 20019}, std::tuple{"an order that is none", id[0], order + 100, 20009},
          std::tuple{"one's own", id[1], order, 20009}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(outcome(Wire().i32(40509).i64(requester).i32(helped), as(1)), result);
    }
    // A new login reads the order from the server's state, independent of the push that the help
    // sent to a.
    a = logIn(channelLogin("a"), as(0));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->getPendingOrders()->count(), 1u);
    auto* helped = static_cast<PendingOrder*>(a->getPendingOrders()->objectAtIndex(0));
    EXPECT_TRUE(helped->isHelpAsked());
    EXPECT_LT(helped->getRemainingTime(), before - 50000);  // a minute off, give or take the test's own time

    // The alliance channel reaches the allies only.
    EXPECT_EQ(outcome(Wire().i32(40103).i32(1), as(2)), 20009);
    EXPECT_EQ(outcome(Wire().i32(40101).i32(1).str("hello"), as(2)), 20009);
    ASSERT_EQ(outcome(Wire().i32(40101).i32(1).str("to arms"), as(1)), 0);
    const std::optional<WireBytes> heard = as(0)->next();
    ASSERT_TRUE(heard.has_value());
    // Byte 4 holds the push's protocol number and byte 8 the channel it was said in.
    EXPECT_EQ(readBigEndian32(heard->data() + 4), 51000);
    EXPECT_EQ(readBigEndian32(heard->data() + 8), 1);  // the alliance channel
    // The outsider's connection stays silent, so the message was not sent to everyone online.
    EXPECT_FALSE(as(2)->next(200).has_value());
}

}  // namespace
