/*
 * Checks the campaign query and the chest claim, both in the bytes they send and in what their
 * replies do to the player. The fixture installs a player, and helpers build reply bodies that are
 * delivered straight to a request. Progress has to be read first for a claimed tier to have a
 * campaign to land on. The last test sends the query through a real socket to the loopback server.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CCArray.h"
#include "game/data/SampleGameData.h"
#include "game/protocol/MapWire.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "model/Player.h"
#include "model/campaign/CampaignData.h"
#include "model/push/NoticeGroup.h"
#include "model/rewards/Reward.h"
#include "protocol/campaign/ProtocolClaimCampaignReward.h"
#include "protocol/campaign/ProtocolQueryCampaignData.h"
#include "support/PlayerHero.h"

using namespace MapWire;

namespace {

class CampaignMessagesTest : public ModelTest
{
protected:
    // Members are built before this body runs, so the sample data and the log capture are in place
    // when the player is installed.
    CampaignMessagesTest() { player = installPlayer(); }

    // The player's progress on campaigns 1 and 2, read as the campaign query gives it.
    void readProgress()
    {
        auto* query = new ProtocolQueryCampaignData();
        // Two campaigns follow the count, each as id, stars and unlocked flag: (1, 7, 1) and (2,
        // 0, 0).
        deliverReply(query, Wire().i32(2).i32(1).i32(7).i32(1).i32(2).i32(0).i32(0));
        ASSERT_EQ(query->getResult(), 0);
        query->release();
    }

    // A chest reply: a gold reward and an item reward, one gold notice, the new tier.
    static Wire chestReply(int32_t tier)
    {
        // After the reward count come (1, 800000, 50) for gold and (2, 100, 3) for the item. The
        // notice list has its own count of 1, and the tier is the last field.
        return Wire()
            .i32(2)
            .i32(1)
            .i32(800000)
            .i64(50)
            .i32(2)
            .i32(100)
            .i32(3)
            .i32(1)
            .i32(0)
            .i64(50)
            .add(gold(1050))
            .i32(tier);
    }

    SampleGameData data;
    Player* player = nullptr;
    CapturedLog log;
};

TEST_F(CampaignMessagesTest, RequestsWriteTheirFieldsAfterTheCode)
{
    auto* query = new ProtocolQueryCampaignData();
    EXPECT_EQ(encodedBytes(query), expectedRequest(40451));
    query->release();
    // The second argument, 99, must not reach the wire: only the campaign id follows the code.
    auto* claim = new ProtocolClaimCampaignReward(2, 99);
    EXPECT_EQ(encodedBytes(claim), expectedRequest(40458, Wire().i32(2)));
    claim->release();
}

TEST_F(CampaignMessagesTest, TheQueryReplacesTheProgressOfEveryCampaign)
{
    readProgress();
    ASSERT_EQ(player->getCampaignDatas()->count(), 2u);
    ASSERT_NE(player->getCampaignData(1), nullptr);
    EXPECT_EQ(player->getCampaignData(1)->getStars(), 7);
    EXPECT_TRUE(player->getCampaignData(1)->isUnlocked());
    EXPECT_FALSE(player->getCampaignData(2)->isUnlocked());
}

TEST_F(CampaignMessagesTest, AClaimedChestKeepsItsRewardsAndNoticesAndStoresTheTier)
{
    readProgress();
    auto* claim = new ProtocolClaimCampaignReward(1);
    deliverReply(claim, chestReply(1));
    ASSERT_EQ(claim->getResult(), 0);
    EXPECT_EQ(claim->getRewards()->count(), 2u);
    EXPECT_EQ(static_cast<Reward*>(claim->getRewards()->objectAtIndex(1))->getType(), 2);
    ASSERT_NE(claim->getNoticeGroup(), nullptr);
    EXPECT_EQ(claim->getNoticeGroup()->getNotices()->count(), 1u);
    EXPECT_EQ(player->getGold(), 1050);
    EXPECT_EQ(player->getCampaignData(1)->getChestTier(), 1);
    EXPECT_EQ(player->getCampaignData(2)->getChestTier(), -1);
    claim->release();

    // Error 20019 carries no tier here, yet it moves campaign 2 from -1 to tier 2.
    auto* again = new ProtocolClaimCampaignReward(2);
    deliverFailure(again, 20019);
    EXPECT_EQ(player->getCampaignData(2)->getChestTier(), 2);
    again->release();
}

TEST_F(CampaignMessagesTest, ATierForACampaignWithoutProgressIsReadAndLogged)
{
    auto* claim = new ProtocolClaimCampaignReward(2);
    deliverReply(claim, chestReply(1));
    EXPECT_EQ(claim->getResult(), 0);
    // The tier is still consumed when there is no campaign to store it on, and the rewards and
    // gold apply as usual.
    EXPECT_EQ(claim->getReceiveBuffer()->getRemaining(), 0);
    EXPECT_EQ(claim->getRewards()->count(), 2u);
    EXPECT_EQ(player->getGold(), 1050);
    claim->release();

    auto* refused = new ProtocolClaimCampaignReward(2);
    deliverFailure(refused, 20019);
    EXPECT_EQ(refused->getErrorCode(), 20019);
    refused->release();
    const std::string out = log.take();
    EXPECT_NE(out.find("protocol 40458: no progress on campaign 2"), std::string::npos) << out;
}

TEST_F(CampaignMessagesTest, AChestReplyCutBeforeTheTierLeavesTheTierAndRewards)
{
    readProgress();
    const Wire reply = chestReply(2);
    auto* claim = new ProtocolClaimCampaignReward(1);
    deliverReply(claim, reply, reply.size() - 2);
    EXPECT_NE(claim->getResult(), 0);
    // The rewards lie before the cut, but the claim exposes none of them unless the whole reply
    // can be read.
    EXPECT_EQ(claim->getRewards()->count(), 0u);
    EXPECT_EQ(player->getCampaignData(1)->getChestTier(), -1);
    claim->release();
}

TEST_F(ProtocolRoundTripTest, TheCampaignProgressArrivesOverTheSocket)
{
    Player* player = Player::create();
    Player::setSharedPlayer(player);
    giveHero(player);
    // The shared player slot keeps the object alive from here on.
    player->release();
    auto* query = new ProtocolQueryCampaignData();
    // The test's own reference keeps the query readable after its reply has been handled.
    query->retain();
    const LoopbackServer::Frame frame = send(query);
    EXPECT_EQ(frame.payload, expectedRequest(40451));
    // A count of zero campaigns is a valid reply and leaves an empty list.
    server.reply(frame.serial, LoopbackServer::Fields().int32(0));
    ASSERT_TRUE(pumpUntilLogged("reply 40451"));
    EXPECT_EQ(query->getResult(), 0);
    EXPECT_EQ(player->getCampaignDatas()->count(), 0u);
    query->release();
}

}  // namespace
