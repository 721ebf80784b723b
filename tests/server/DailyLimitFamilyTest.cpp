#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ShopServerTest.h"
#include "data/campaign/CampaignCache.h"
#include "model/campaign/CampaignData.h"
#include "model/campaign/LevelData.h"
#include "protocol/account/ProtocolClaimDailyReward.h"
#include "protocol/account/ProtocolClaimOnlineReward.h"
#include "protocol/account/ProtocolClaimSpecialOnlineReward.h"
#include "protocol/campaign/ProtocolQueryCampaignData.h"
#include "protocol/campaign/ProtocolQueryLevelData.h"
#include "protocol/items/ProtocolPurchase.h"
#include "protocol/quests/ProtocolEventReward.h"
#include "service/ServerDay.h"

namespace {

constexpr int64_t kDay = 24LL * 3600 * 1000;

class DailyLimitFamilyTest : public ShopServerTest
{
protected:
    // The error code of a request, its reply decoded by the client's message.
    int32_t send(MIProtocol* request, const Wire& bytes)
    {
        const int32_t code = answer(request, bytes);
        request->release();
        return code;
    }
    int32_t buy(int32_t shopItem)
    {
        auto* request = new ProtocolPurchase(false);
        request->setShopItemId(shopItem);
        return send(request, Wire().i32(40003).i32(shopItem).i32(0));
    }
    // Today's fights of the campaign's first level, as the level details show them.
    int32_t clearsOfFirstLevel()
    {
        EXPECT_EQ(send(new ProtocolQueryCampaignData(), Wire().i32(40451)), 0);
        CampaignData* campaign = Player::sharedPlayer()->getCampaignData(1);
        if (campaign == nullptr) return -1;
        EXPECT_EQ(send(new ProtocolQueryLevelData(campaign), Wire().i32(40452).i32(1)), 0);
        return static_cast<LevelData*>(campaign->getLevels()->objectAtIndex(0))->getChallengeCount();
    }
};

// Each daily limit, used up today, stays used up on a clock set back a day and opens on the day
// after: the server's clock can go back (changed by hand, or a machine restored).
TEST_F(DailyLimitFamilyTest, ALimitUsedUpTodayOpensOnlyOnALaterDay)
{
    ASSERT_FALSE(data.failed);
    ASSERT_NE(begin("daily"), nullptr);
    serverNow += 10 * kDay;
    const int64_t today = ServerDay::of(serverNow.load());
    Player* player = changeStored([today](ServerPlayer& p) {
        p.gold = 1000;
        p.quests.cards[1] = {};  // a gold card bought
        ServerCampaignPlayer::LevelProgress& first = p.campaign.levels[101];
        first.stars = 1;
        first.clears = 10;  // all of the day's
        first.day = today;
        p.shop.chipStamp = 1;
    });
    ASSERT_NE(player, nullptr);

    struct Limit
    {
        const char* name;
        std::function<int32_t()> useUp;  // 0 once used up
        std::function<bool()> open;      // whether it can be used again; used if so
    };
    const auto claimChips = [&] {
        auto* claim = new ProtocolClaimOnlineReward();
        claim->retain();
        const int32_t code = send(claim, Wire().i32(40056));
        claim->release();
        return code;
    };
    const auto takeOffer = [&] {
        return send(new ProtocolClaimSpecialOnlineReward(false), Wire().i32(40057).i32(0));
    };
    const std::vector<Limit> limits = {
        {"the check-in", [&] { return send(new ProtocolClaimDailyReward(nullptr), Wire().i32(40004)); },
         [&] { return send(new ProtocolClaimDailyReward(nullptr), Wire().i32(40004)) == 0; }},
        {"three level resets a day from the shop",
         [&] { return buy(36) + buy(36) + buy(36); }, [&] { return buy(36) == 0; }},
        {"the gold card's day", [&] { return send(new ProtocolEventReward(1), Wire().i32(40804).i32(1)); },
         [&] { return send(new ProtocolEventReward(1), Wire().i32(40804).i32(1)) == 0; }},
        {"the casino's special offer", [&] { return claimChips() + takeOffer(); },
         [&] {
             claimChips();
             return takeOffer() == 0;
         }},
        {"the level's fights", [] { return 0; }, [&] { return clearsOfFirstLevel() < 10; }},
    };
    for (const Limit& limit : limits) {
        SCOPED_TRACE(limit.name);
        ASSERT_EQ(limit.useUp(), 0);
        EXPECT_FALSE(limit.open()) << "used up today";
    }
    serverNow -= kDay;
    for (const Limit& limit : limits) {
        SCOPED_TRACE(limit.name);
        EXPECT_FALSE(limit.open()) << "a day back";
    }
    serverNow += 2 * kDay;
    for (const Limit& limit : limits) {
        SCOPED_TRACE(limit.name);
        EXPECT_TRUE(limit.open()) << "the day after";
    }
}

}  // namespace
