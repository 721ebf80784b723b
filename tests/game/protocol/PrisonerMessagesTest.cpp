/*
 * Drives the five prisoner requests without a network and checks what each one writes, what it
 * keeps from a reply and what it changes on the current player, namely the gold and the hero's
 * captured flag. Replies are built field by field; deliverReply or deliverFailure puts the result
 * word in front and decodes at once, so a test can look at the request and the player straight
 * away. Error replies and replies cut short are covered beside the good ones, because some error
 * codes still carry state to apply while a cut reply must apply nothing. The last test repeats a
 * rescue over the loopback server.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "game/data/SampleGameData.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "model/rewards/Reward.h"
#include "protocol/city/ProtocolPrisonerExecute.h"
#include "protocol/city/ProtocolPrisonerQuery.h"
#include "protocol/city/ProtocolPrisonerRelease.h"
#include "protocol/city/ProtocolPrisonerRescue.h"
#include "protocol/city/ProtocolPrisonerSelfQuery.h"

namespace {

// Heads a gold update on the wire. The int32 after it replaces the balance: a player with 1000 who
// receives 400 ends with 400, not 1400.
constexpr int32_t kGold = 800000;

Wire summaryWire(int64_t id, const std::string& name)
{
    return Wire().i64(id).i32(0).str(name).str("").i32(0).i32(3).i32(4).i32(11).i32(7).i32(0);
}

// Two resource rewards, then one notice that sets the gold.
Wire rewardsAndNotice(int32_t gold)
{
    // The reward count 2 and two rewards of 16 bytes each (two int32 words and an int64 amount)
    // come first, then one notice with its change of 50 and the gold update. The player ends at
    // the update's value: from 1000 with gold 1700 the result is 1700, not 1050.
    return Wire()
        .i32(2)
        .i32(1)
        .i32(800002)
        .i64(300)
        .i32(1)
        .i32(800001)
        .i64(20)
        .i32(1)
        .i32(0)
        .i64(50)
        .i32(kGold)
        .i32(gold);
}

class PrisonerMessagesTest : public ModelTest
{
protected:
    PrisonerMessagesTest()
    {
        player = installPlayer();
        player->setGold(1000);
        Hero* hero = Hero::create();
        hero->setCaptured(true);
        player->setHero(hero);
        // The player holds the hero from here on, so the test gives up its own reference and
        // reaches the hero through the player.
        hero->release();
        prisoner->setPlayerId(4321);
    }
    ~PrisonerMessagesTest() override { prisoner->release(); }

    bool captured() const { return player->getHero()->isCaptured(); }

    SampleGameData data;
    Player* player = nullptr;
    // Created with a reference that the fixture owns and the destructor gives back. It is a
    // separate player from the current one, so its id 4321 on the wire shows that the request
    // names the prisoner.
    Player* prisoner = Player::create();
};

TEST_F(PrisonerMessagesTest, EveryRequestWritesItsFieldsAfterTheCode)
{
    struct Case
    {
        std::function<MIProtocol*()> make;
        int32_t code;
        Wire fields;
    };
    // Release and execute name the prisoner by its 64-bit id. The other three are a bare code, as
    // they concern the current player's own prisoners or captivity.
    const std::vector<Case> cases = {
        {[&] { return new ProtocolPrisonerRelease(prisoner); }, 40701, Wire().i64(4321)},
        {[&] { return new ProtocolPrisonerExecute(prisoner); }, 40702, Wire().i64(4321)},
        {[&] { return new ProtocolPrisonerQuery(); }, 40703, Wire()},
        {[&] { return new ProtocolPrisonerSelfQuery(); }, 40704, Wire()},
        {[&] { return new ProtocolPrisonerRescue(); }, 40705, Wire()},
    };
    for (const Case& c : cases) {
        MIProtocol* request = c.make();
        EXPECT_EQ(encodedBytes(request), expectedRequest(c.code, c.fields)) << c.code;
        request->release();
    }
}

TEST_F(PrisonerMessagesTest, ReleaseAndExecuteKeepTheRewardsAndApplyTheNotices)
{
    ASSERT_FALSE(data.failed);
    for (int32_t code : {40701, 40702}) {
        SCOPED_TRACE(code);
        player->setGold(1000);
        // The two classes have no conversion to each other, so both branches are cast to the
        // common base before the conditional can pick one. The second cast goes down to the base
        // that both share, where the prisoner and the rewards live.
        MIProtocol* made = code == 40701 ? static_cast<MIProtocol*>(new ProtocolPrisonerRelease(prisoner))
                                         : static_cast<MIProtocol*>(new ProtocolPrisonerExecute(prisoner));
        auto* request = static_cast<PrisonerRewardRequest*>(made);
        EXPECT_EQ(request->getPrisoner(), prisoner);
        deliverReply(request, rewardsAndNotice(1700));
        ASSERT_EQ(request->getResult(), 0);
        ASSERT_EQ(request->getRewards()->count(), 2u);
        EXPECT_EQ(static_cast<Reward*>(request->getRewards()->objectAtIndex(1))->getAmount(), 20);
        EXPECT_EQ(player->getGold(), 1700);
        request->release();

        // A failure reads nothing after the error code and leaves the list empty.
        MIProtocol* failed = code == 40701 ? static_cast<MIProtocol*>(new ProtocolPrisonerRelease(prisoner))
                                           : static_cast<MIProtocol*>(new ProtocolPrisonerExecute(prisoner));
        // The appended notice would set the gold to 5 if it were read, so a balance still at 1700
        // proves that decoding stopped at the error code.
        deliverFailure(failed, 20019, rewardsAndNotice(5));
        EXPECT_EQ(static_cast<PrisonerRewardRequest*>(failed)->getRewards()->count(), 0u);
        EXPECT_EQ(player->getGold(), 1700);
        failed->release();
    }
}

TEST_F(PrisonerMessagesTest, RewardsCutShortApplyNoNotice)
{
    ASSERT_FALSE(data.failed);
    // A cut counts payload bytes from the result word: 4 for that word, 4 for the reward count and
    // 16 for each of two rewards, 40 in all. Cuts 0 to 39 therefore end before the second reward
    // is complete, and even a first reward that arrived whole must not stay in the list.
    const Wire reply = rewardsAndNotice(1700);
    // Cuts inside the reward list: nothing is kept, no notice is applied.
    for (size_t cut = 0; cut < 4 + 4 + 16 + 16; ++cut) {
        auto* request = new ProtocolPrisonerRelease(prisoner);
        deliverReply(request, reply, cut);
        EXPECT_NE(request->getResult(), 0) << cut;
        EXPECT_EQ(request->getRewards()->count(), 0u) << cut;
        request->release();
    }
    EXPECT_EQ(player->getGold(), 1000);
}

// The summary head up to the city column, the alliance name and the full hero record.
Wire prisonerWire(int64_t id, int32_t heroLevel)
{
    return Wire()
        .i64(id)
        .i32(0)
        .str("P" + std::to_string(id))
        .str("")
        .i32(0)
        .i32(3)
        .i32(4)
        .str("Pact")
        .i32(11)
        .i32(1)
        .i64(1000)
        .i32(heroLevel)
        .i64(50)
        .i32(2);
}

TEST_F(PrisonerMessagesTest, TheQueryListsThePrisonersInOrderAndLeavesTheListEmptyOtherwise)
{
    ASSERT_FALSE(data.failed);
    auto* request = new ProtocolPrisonerQuery();
    deliverReply(request, Wire().i32(2).add(prisonerWire(71, 9)).add(prisonerWire(72, 3)));
    ASSERT_EQ(request->getResult(), 0);
    ASSERT_EQ(request->getPrisoners()->count(), 2u);
    auto* second = static_cast<Player*>(request->getPrisoners()->objectAtIndex(1));
    EXPECT_EQ(second->getPlayerId(), 72);
    ASSERT_NE(second->getHero(), nullptr);
    EXPECT_EQ(second->getHero()->getLevel(), 3);
    request->release();

    auto* none = new ProtocolPrisonerQuery();
    deliverReply(none, Wire().i32(0));
    ASSERT_NE(none->getPrisoners(), nullptr);
    EXPECT_EQ(none->getPrisoners()->count(), 0u);
    none->release();

    auto* failed = new ProtocolPrisonerQuery();
    deliverFailure(failed, 20001, Wire().i32(1).add(prisonerWire(71, 9)));
    EXPECT_EQ(failed->getPrisoners()->count(), 0u);
    failed->release();

    auto* cut = new ProtocolPrisonerQuery();
    // The first record alone has 56 bytes of fixed-width fields besides its strings. With the 8
    // bytes of result word and count that is already 64, so a cut at 60 ends inside the first
    // prisoner.
    deliverReply(cut, Wire().i32(2).add(prisonerWire(71, 9)).add(prisonerWire(72, 3)), 60);
    EXPECT_NE(cut->getResult(), 0);
    EXPECT_EQ(cut->getPrisoners()->count(), 0u);
    cut->release();
}

TEST_F(PrisonerMessagesTest, SelfQueryKeepsTheCaptorAndFreesTheHeroOnlyWhenTheServerSaysItIsFree)
{
    auto* found = new ProtocolPrisonerSelfQuery();
    EXPECT_EQ(found->getCaptor(), nullptr);
    deliverReply(found, summaryWire(99, "Jailer"));
    ASSERT_NE(found->getCaptor(), nullptr);
    EXPECT_EQ(found->getCaptor()->getPlayerId(), 99);
    EXPECT_STREQ(found->getCaptor()->getName()->getCString(), "Jailer");
    EXPECT_TRUE(captured());
    found->release();

    for (int32_t error : {20001, 20013, 20019}) {
        player->getHero()->setCaptured(true);
        auto* failed = new ProtocolPrisonerSelfQuery();
        deliverFailure(failed, error, summaryWire(99, "Jailer"));
        EXPECT_EQ(failed->getCaptor(), nullptr) << error;
        // Of the three codes, 20019 alone clears the flag. The flag is set again at the top of
        // each round, otherwise one round's outcome would carry into the next.
        EXPECT_EQ(captured(), error != 20019) << error;
        failed->release();
    }

    auto* cut = new ProtocolPrisonerSelfQuery();
    // The result word, id and one int32 take 16 bytes, and the name needs at least 6 more. The cut
    // at 20 ends before the name does, so the id was readable and still no captor is kept.
    deliverReply(cut, summaryWire(99, "Jailer"), 20);
    EXPECT_NE(cut->getResult(), 0);
    EXPECT_EQ(cut->getCaptor(), nullptr);
    cut->release();
}

TEST_F(PrisonerMessagesTest, ARescueAnsweredAsAlreadyFreeEndsAsASuccessDoes)
{
    struct Case
    {
        const char* name;
        int32_t error;  // 0 for a success
        int32_t gold;
        bool captured;
    };
    // Gold and captivity are decided separately. Codes 20019 and 20013 both carry a gold update
    // that is applied, but 20013 leaves the hero captured; 20001 has the same bytes appended and
    // they are ignored.
    const Case cases[] = {
        {"success", 0, 400, false},
        {"already free", 20019, 400, false},
        {"not enough gold", 20013, 400, true},
        {"other error", 20001, 1000, true},
    };
    for (const Case& c : cases) {
        player->setGold(1000);
        player->getHero()->setCaptured(true);
        auto* request = new ProtocolPrisonerRescue();
        const Wire gold = Wire().i32(kGold).i32(400);
        if (c.error == 0) {
            deliverReply(request, gold);
        } else {
            deliverFailure(request, c.error, gold);
        }
        EXPECT_EQ(request->getErrorCode(), c.error) << c.name;
        EXPECT_EQ(player->getGold(), c.gold) << c.name;
        EXPECT_EQ(captured(), c.captured) << c.name;
        request->release();
    }

    // Cut inside the gold update: the hero stays captured, the gold as it was.
    auto* cut = new ProtocolPrisonerRescue();
    // Six bytes are the result word and half of the property id. The expected 1000 gold and
    // captured hero are left over from the last table row, so a row added at the end must leave
    // the same state, or both need setting again here.
    deliverReply(cut, Wire().i32(kGold).i32(400), 6);
    EXPECT_NE(cut->getResult(), 0);
    EXPECT_TRUE(captured());
    EXPECT_EQ(player->getGold(), 1000);
    cut->release();
}

class PrisonerRoundTripTest : public ProtocolRoundTripTest
{
};

TEST_F(PrisonerRoundTripTest, ARescueGoesOutAndTheFreedHeroReachesTheMainLayer)
{
    Player* player = Player::create();
    Hero* hero = Hero::create();
    hero->setCaptured(true);
    player->setHero(hero);
    hero->release();
    Player::setSharedPlayer(player);
    player->release();
    // The facade takes over the request's reference, so the test keeps no pointer to it and checks
    // the outcome on the player and hero instead.
    const LoopbackServer::Frame frame = send(new ProtocolPrisonerRescue());
    EXPECT_EQ(frame.payload, expectedRequest(40705));
    server.reply(frame.serial, LoopbackServer::Fields().int32(kGold).int32(250));
    ASSERT_TRUE(pumpUntilLogged("reply 40705"));
    EXPECT_EQ(player->getGold(), 250);
    EXPECT_FALSE(hero->isCaptured());
}

}  // namespace
