/*
 * Plays the capture of one player's hero by another through to its ends: execution, release,
 * ransom and escape. Captures and changes of gold or level are made on the stored players
 * directly, and a login afterwards gives the client a Player that has them. Requests then go over
 * the socket, and both the replies and the client's own models are checked. Whoever logged in last
 * on the fixture's client is the one the next request speaks for, and time passes where a test
 * adds to serverNow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoredPlayerTest.h"
#include "city/ServerPrison.h"
#include "core/CCArray.h"
#include "core/CCString.h"
#include "framework/MIUtils.h"
#include "model/Hero.h"
#include "model/rewards/RewardResource.h"
#include "protocol/account/ProtocolPlayerChangeNickname.h"
#include "protocol/city/ProtocolPrisonerExecute.h"
#include "protocol/city/ProtocolPrisonerQuery.h"
#include "protocol/city/ProtocolPrisonerRelease.h"
#include "protocol/city/ProtocolPrisonerRescue.h"
#include "protocol/city/ProtocolPrisonerSelfQuery.h"
#include "protocol/push/ProtocolNotifyHeroReleased.h"

namespace {

// One day in milliseconds, 24 x 60 x 60 x 1000.
constexpr int64_t kExecuteTime = 86400000;  // the sample data's
// Three days in milliseconds, counted from the capture.
constexpr int64_t kEscapeTime = 259200000;

// Gives each test two registered players and the helpers to make a capture and to ask the server
// for the captor's prisoners.
class PrisonerFamilyTest : public StoredPlayerTest
{
protected:
    // Two players: the captive first, then the captor, whose session stays open.
    void SetUp() override
    {
        start();
        Player* captive = logIn(channelRegister("captive"));
        ASSERT_NE(captive, nullptr);
        // The ids are what the tests keep, as they hold across logins, while the Player is taken
        // anew from a later login.
        captiveId = captive->getPlayerId();
        Player* captor = logIn(channelRegister("captor"));
        ASSERT_NE(captor, nullptr);
        captorId = captor->getPlayerId();
        // The sums in the tests follow from this level: 10 x 2000 silver for an execution, 10 x
        // 1000 for a release and 10 gold of ransom.
        changePlayer(captiveId, [](ServerPlayer& p) { p.hero.level = 10; });
    }

    // The captor's hero takes the captive's, as a fight would.
    bool capture()
    {
        bool captured = false;
        // The result leaves the callback through the captured variable, and the time of the
        // capture is the server's clock as it stands.
        offline([&](GameService& service) { captured = ServerPrison::capture(service, captorId, captiveId, serverNow); });
        return captured;
    }

    // The prisoners the captor is told of, retained; the caller releases the list.
    CCArray* prisoners()
    {
        auto* query = new ProtocolPrisonerQuery();
        EXPECT_TRUE(exchange(query, Wire().i32(40703)));
        EXPECT_EQ(errorOf(query), 0);
        CCArray* list = query->getPrisoners();
        // The list belongs to the query and would go with it, so it is retained before the query
        // is released.
        list->retain();
        query->release();
        return list;
    }

    // Asks the server anew each time, so the count is the server's and not one the client
    // remembers. The captor must be the one logged in.
    size_t prisonerCount()
    {
        CCArray* list = prisoners();
        const size_t count = list->count();
        list->release();
        return count;
    }

    int64_t captiveId = 0;
    int64_t captorId = 0;
};

TEST_F(PrisonerFamilyTest, TheCaptorListsRenamesExecutesAndReleasesItsPrisoners)
{
    ASSERT_FALSE(data.failed);
    ASSERT_TRUE(capture());
    // A hero held already, a player capturing itself and a player nobody knows are no captures.
    offline([&](GameService& service) {
        EXPECT_FALSE(ServerPrison::capture(service, captorId, captiveId, serverNow));
        EXPECT_FALSE(ServerPrison::capture(service, captorId, captorId, serverNow));
        EXPECT_FALSE(ServerPrison::capture(service, captorId, captiveId + 100, serverNow));
    });
    // Enough for one rename at 200 gold, which leaves the 800 checked below.
    changePlayer(captorId, [](ServerPlayer& p) { p.gold = 1000; });
    Player* captor = logIn(channelLogin("captor"));
    ASSERT_NE(captor, nullptr);
    EXPECT_EQ(captor->getPrisonerCount(), 1);

    CCArray* list = prisoners();
    ASSERT_EQ(list->count(), 1u);
    auto* prisoner = static_cast<Player*>(list->objectAtIndex(0));
    EXPECT_EQ(prisoner->getPlayerId(), captiveId);
    ASSERT_NE(prisoner->getHero(), nullptr);
    EXPECT_TRUE(prisoner->getHero()->isCaptured());
    EXPECT_EQ(prisoner->getHero()->getLevel(), 10);
    // The server's clock has not moved since the capture, so the capture time must equal the
    // client's present time.
    EXPECT_EQ(prisoner->getHero()->getCaptureTime(), currentTimeMillis());

    // The captor renames its captive at the full price; its own first rename stays free.
    auto* rename = new ProtocolPlayerChangeNickname(prisoner, CCString::create("Caged Lord"));
    EXPECT_TRUE(exchange(rename, Wire().i32(40009).i64(captiveId).str("Caged Lord")));
    EXPECT_EQ(errorOf(rename), 0);
    rename->release();
    EXPECT_EQ(captor->getGold(), 800);
    EXPECT_EQ(captor->getRenameCount(), 0);
    EXPECT_STREQ(prisoner->getName()->getCString(), "Caged Lord");

    // Executions wait for the execution time; release and execution pay silver by the hero's
    // level (1000 and 2000 a level).
    struct Case
    {
        const char* name;
        int32_t code;
        // Milliseconds the server's clock moves before the request.
        int64_t later;
        int64_t target;
        int32_t error;
        size_t prisoners;  // after it
        int64_t silver;
    };
    // The cases share one state and build on each other. Silver starts at 5000, the execution adds
    // 10 x 2000 to make 25000, and the refused requests leave both silver and prisoners as they
    // were.
    const std::vector<Case> cases = {
        {"an execution too early", 40702, 0, captiveId, 20013, 1, 5000},
        {"a release of someone not held", 40701, 0, captorId, 20019, 1, 5000},
        {"an execution in time", 40702, kExecuteTime, captiveId, 0, 0, 5000 + 20000},
        {"the same again", 40702, 0, captiveId, 20019, 0, 5000 + 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serverNow += c.later;
        // The cast gives both branches one type, as the conditional operator needs. The object
        // only decodes the reply; whom the request is about is set by the target in the bytes
        // sent.
        PrisonerRewardRequest* request = c.code == 40701 ? static_cast<PrisonerRewardRequest*>(new ProtocolPrisonerRelease(prisoner))
                                                         : new ProtocolPrisonerExecute(prisoner);
        EXPECT_TRUE(exchange(request, Wire().i32(c.code).i64(c.target)));
        EXPECT_EQ(errorOf(request), c.error);
        // An ASSERT, so that the first reward is not fetched from an empty list.
        ASSERT_EQ(request->getRewards()->count(), c.error == 0 ? 1u : 0u);
        if (c.error == 0) {
            auto* reward = dynamic_cast<RewardResource*>(request->getRewards()->objectAtIndex(0));
            ASSERT_NE(reward, nullptr);
            EXPECT_EQ(reward->getPropertyId(), 800002);
            EXPECT_EQ(reward->getAmount(), 20000);
        }
        request->release();
        EXPECT_EQ(prisonerCount(), c.prisoners);
        EXPECT_EQ(captor->getSilver(), c.silver);
    }
    // Kept until here because the prisoner is an element of this list and the requests above are
    // built from it.
    list->release();

    // A release pays half, and sets the hero free as well; the captive, online, hears of it.
    ASSERT_TRUE(capture());
    // A connection of its own, so that the captive is online while the captor's session sends the
    // release.
    ServerSocketClient captiveClient(port());
    ASSERT_NE(logIn(channelLogin("captive"), &captiveClient), nullptr);
    captor = logIn(channelLogin("captor"));
    ASSERT_NE(captor, nullptr);
    // The whole reply is compared byte for byte: 10 x 1000 = 10000 silver gained, and 25000 +
    // 10000 = 35000 held after it.
    EXPECT_EQ(client->exchange(Wire().i32(40701).i64(captiveId).bytes()),
              Wire().i32(0).i32(0).i32(1).i32(1).i32(800002).i64(10000).i32(1).i32(0).i64(10000).i32(800002).i64(35000).bytes());
    EXPECT_EQ(prisonerCount(), 0u);
    const std::optional<WireBytes> heard = captiveClient.next();
    ASSERT_TRUE(heard.has_value());
    MIProtocol* told = decodeServerPush(*heard);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->getCode(), 51014);
    // Nothing may be left unread, which shows that the decoder and the server agree on the length
    // of the push.
    EXPECT_EQ(told->getReceiveBuffer()->getRemaining(), 0);
    EXPECT_STREQ(static_cast<ProtocolNotifyHeroReleased*>(told)->getName()->getCString(),
                 captor->getName()->getCString());
    told->release();
    Player* captive = logIn(channelLogin("captive"));
    ASSERT_NE(captive, nullptr);
    EXPECT_FALSE(captive->getHero()->isCaptured());
    // The name the captor gave stays with the player after the release.
    EXPECT_STREQ(captive->getName()->getCString(), "Caged Lord");
}

// Follows the captive's side: it asks who holds its hero, fails to pay, pays, and then finds that
// there is nothing left to pay for.
TEST_F(PrisonerFamilyTest, TheCaptiveFindsItsCaptorAndBuysItsHeroFree)
{
    ASSERT_FALSE(data.failed);
    ASSERT_TRUE(capture());
    // A ransom of 10 x 10 / 10 gold, with 5 held.
    changePlayer(captiveId, [](ServerPlayer& p) { p.gold = 5; });
    Player* captive = logIn(channelLogin("captive"));
    ASSERT_NE(captive, nullptr);
    EXPECT_TRUE(captive->getHero()->isCaptured());

    auto* self = new ProtocolPrisonerSelfQuery();
    EXPECT_TRUE(exchange(self, Wire().i32(40704)));
    EXPECT_EQ(errorOf(self), 0);
    ASSERT_NE(self->getCaptor(), nullptr);
    EXPECT_EQ(self->getCaptor()->getPlayerId(), captorId);
    self->release();

    struct Case
    {
        const char* name;
        int32_t goldBefore;  // set on the stored player first; -1 to leave it
        int32_t error;
        int32_t gold;  // after it
        bool captured;
    };
    // In order: 5 gold is less than the ransom of 10, then 100 - 10 leaves 90, and a further try
    // fails and still leaves 90.
    const std::vector<Case> cases = {
        {"gold short", -1, 20013, 5, true},
        {"the ransom paid", 100, 0, 90, false},
        {"free already", -1, 20019, 90, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.goldBefore >= 0) {
            changePlayer(captiveId, [&c](ServerPlayer& p) { p.gold = c.goldBefore; });
            // The Player from before knows nothing of the gold just stored, so the captive logs in
            // again.
            captive = logIn(channelLogin("captive"));
            ASSERT_NE(captive, nullptr);
        }
        // A value no reply carries. That the right gold stands here afterwards, even after a
        // refusal, shows that the reply brought it.
        captive->setGold(-1);
        auto* rescue = new ProtocolPrisonerRescue();
        EXPECT_TRUE(exchange(rescue, Wire().i32(40705)));
        EXPECT_EQ(errorOf(rescue), c.error);
        rescue->release();
        EXPECT_EQ(captive->getGold(), c.gold);
        EXPECT_EQ(captive->getHero()->isCaptured(), c.captured);
    }

    // Makes the client wrongly believe its hero is held. The refused query must put that right, as
    // the last check on the hero shows.
    captive->getHero()->setCaptured(true);
    self = new ProtocolPrisonerSelfQuery();
    EXPECT_TRUE(exchange(self, Wire().i32(40704)));
    EXPECT_EQ(errorOf(self), 20019);
    EXPECT_EQ(self->getCaptor(), nullptr);
    self->release();
    EXPECT_FALSE(captive->getHero()->isCaptured());
    // The prisoners are asked for in the name of the session, so the captor has to log in first.
    logIn(channelLogin("captor"));
    EXPECT_EQ(prisonerCount(), 0u) << "the captor's prison let the hero go";
}

TEST_F(PrisonerFamilyTest, AHeroEscapesByItselfOnceTheEscapeTimeIsOver)
{
    ASSERT_FALSE(data.failed);
    ASSERT_TRUE(capture());
    // One millisecond short of the escape time the hero is still held; the single millisecond
    // added below frees it, so the limit itself already counts as over.
    serverNow += kEscapeTime - 1;
    Player* captive = logIn(channelLogin("captive"));
    ASSERT_NE(captive, nullptr);
    EXPECT_TRUE(captive->getHero()->isCaptured());

    serverNow += 1;
    captive = logIn(channelLogin("captive"));
    ASSERT_NE(captive, nullptr);
    EXPECT_FALSE(captive->getHero()->isCaptured());
    // The raw reply of a failure: the 1 in second place marks it, and the code follows.
    EXPECT_EQ(client->exchange(Wire().i32(40704).bytes()), Wire().i32(0).i32(1).i32(20019).bytes());
    logIn(channelLogin("captor"));
    EXPECT_EQ(prisonerCount(), 0u);
    // Free again, the hero can be taken again.
    EXPECT_TRUE(capture());
}

}  // namespace
