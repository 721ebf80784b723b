/*
 * Checks the campaign requests 40451 to 40458 against a running server, and the energy arithmetic
 * directly. The fixture's tests write progress into the stored player with changeStored, send a
 * request through a client protocol object, then compare the returned code, 0 or the refusal's
 * number, with what the client's shared player and campaign records now hold. Time comes from
 * serverNow, which a test can move forward, so daily clears and restored energy depend on the
 * stamps stored beside them. The last test needs no server: it parses small energy files and
 * passes the times in itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ShopServerTest.h"
#include "campaign/CampaignEnergy.h"
#include "data/campaign/Campaign.h"
#include "data/campaign/CampaignCache.h"
#include "model/campaign/CampaignData.h"
#include "model/campaign/LevelCombatData.h"
#include "model/campaign/LevelData.h"
#include "protocol/campaign/ProtocolClaimCampaignReward.h"
#include "protocol/campaign/ProtocolLevelAutoRun.h"
#include "protocol/campaign/ProtocolLevelDataReset.h"
#include "protocol/campaign/ProtocolQueryCampaignData.h"
#include "protocol/campaign/ProtocolQueryLevelData.h"

namespace {

constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;

// The request helpers share one pattern: build the protocol object, send its bytes, read what it
// gained, then release it. Results have to be copied out before the release, and the out pointers
// are optional and are also written when the request is refused.
class CampaignFamilyTest : public ShopServerTest
{
protected:
    // A successful auto run leaves its loot in a shared object that outlives the fixture. Without
    // this reset a later test's check for it could pass on an old run's data.
    ~CampaignFamilyTest() override { LevelCombatData::setSharedLevelCombatData(nullptr); }

    // The player's progress on a level as of today.
    void storeLevel(ServerPlayer& p, int32_t level, int32_t stars, int32_t clears)
    {
        ServerCampaignPlayer::LevelProgress& progress = p.campaign.levels[level];
        progress.stars = stars;
        progress.clears = clears;
        // The day is a whole-day number, so clears belong to the day they were stored on. Moving
        // serverNow by kDayMs raises the number by one and the same clears then read as 0.
        progress.day = serverNow.load() / kDayMs;
    }

    // The campaign's progress as the client reads it after 40451 and 40452.
    CampaignData* levelsOf(int32_t campaignId)
    {
        // The order matters: 40451 fills the shared player's campaigns, and only then is there a
        // record for 40452 to load levels into.
        auto* all = new ProtocolQueryCampaignData();
        EXPECT_EQ(answer(all, Wire().i32(40451)), 0);
        all->release();
        CampaignData* data = Player::sharedPlayer()->getCampaignData(campaignId);
        // Null means the player has no such campaign after 40451. A record that is returned stays
        // the player's, so callers do not release it.
        if (data == nullptr) return nullptr;
        auto* query = new ProtocolQueryLevelData(data);
        EXPECT_EQ(answer(query, Wire().i32(40452).i32(campaignId)), 0);
        query->release();
        return data;
    }
    // The index is a position in the campaign's list, not a level id: level 101 of campaign 1 is
    // at 0. The caller must stay within the count.
    static LevelData* levelAt(CampaignData* data, unsigned int i)
    {
        return static_cast<LevelData*>(data->getLevels()->objectAtIndex(i));
    }
    int32_t autoRun(int32_t level, int64_t* exp = nullptr)
    {
        // Built from the bundle's level alone, so it carries none of the player's progress; the
        // refusals tested come from what the server has stored.
        LevelData* data = LevelData::create(CampaignCache::sharedCampaignCache()->findLevel(level));
        auto* run = new ProtocolLevelAutoRun(data);
        const int32_t code = answer(run, Wire().i32(40457).i32(level));
        if (exp != nullptr) *exp = run->getExpGained();
        run->release();
        data->release();
        return code;
    }
    int32_t reset(int32_t level)
    {
        LevelData* data = LevelData::create(CampaignCache::sharedCampaignCache()->findLevel(level));
        auto* request = new ProtocolLevelDataReset(data);
        const int32_t code = answer(request, Wire().i32(40454).i32(level));
        request->release();
        data->release();
        return code;
    }
    int32_t claim(int32_t campaign, unsigned int* rewards = nullptr)
    {
        auto* request = new ProtocolClaimCampaignReward(campaign);
        const int32_t code = answer(request, Wire().i32(40458).i32(campaign));
        if (rewards != nullptr) *rewards = request->getRewards()->count();
        request->release();
        return code;
    }
};

TEST_F(CampaignFamilyTest, TheLevelsAnswerWithTheStoredProgressEnergyAndChest)
{
    ASSERT_NE(begin("levels"), nullptr);
    ASSERT_NE(changeStored([this](ServerPlayer& p) {
                  storeLevel(p, 101, 3, 2);
                  // The tier is the zero-based index of the last chest given, so 0 means the first
                  // chest is already taken.
                  p.campaign.chests[1] = 0;
                  p.campaign.energy = 20;
                  // Stamped with the current time so that no energy has come back yet and the
                  // client reads exactly 20.
                  p.campaign.energyStamp = serverNow.load();
              }),
              nullptr);
    CampaignData* forest = levelsOf(1);
    ASSERT_NE(forest, nullptr);
    ASSERT_EQ(forest->getLevels()->count(), 3u);
    EXPECT_EQ(forest->getChestTier(), 0);
    EXPECT_EQ(Player::sharedPlayer()->getStoredEnergy(), 20);
    struct Row
    {
        int32_t clears, stars;
        bool unlocked;
    };
    // Only 101 has stars, so 102 is open with nothing done on it and 103 is still shut.
    const Row rows[] = {{2, 3, true}, {0, 0, true}, {0, 0, false}};
    for (unsigned int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(levelAt(forest, i)->getChallengeCount(), rows[i].clears);
        EXPECT_EQ(levelAt(forest, i)->getStars(), rows[i].stars);
        EXPECT_EQ(levelAt(forest, i)->isUnlocked(), rows[i].unlocked);
    }
    // Yesterday's clears do not count today; a campaign the bundle lacks is refused.
    serverNow += kDayMs;
    // A new campaign query replaces the player's campaigns: the old record is gone.
    forest = levelsOf(1);
    ASSERT_NE(forest, nullptr);
    EXPECT_EQ(levelAt(forest, 0)->getChallengeCount(), 0);
    auto* unknown = new ProtocolQueryLevelData(forest);
    // The object is built on a valid campaign, but the bytes ask for 99, and it is the bytes the
    // server judges.
    EXPECT_EQ(answer(unknown, Wire().i32(40452).i32(99)), 20004);
    unknown->release();
}

TEST_F(CampaignFamilyTest, AutoRunIsGatedByStarsClearsItemAndEnergyAndPaysOnce)
{
    ASSERT_NE(begin("run"), nullptr);
    const int64_t now = serverNow.load();
    struct Case
    {
        const char* name;
        int32_t stars, clears, items, energy;
        int32_t expected;
    };
    // Each row fails one condition and meets the others, so the code shows which gate refused. Ten
    // clears use up the day, and 4 energy is one short of the 5 a run costs.
    const Case cases[] = {
        {"two stars", 2, 0, 1, 50, 20025},
        {"no clears left", 3, 10, 1, 50, 20014},
        {"no item", 3, 0, 0, 50, 20010},
        {"too little energy", 3, 0, 1, 4, 20013},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(changeStored([&](ServerPlayer& p) {
                      storeLevel(p, 101, c.stars, c.clears);
                      // The stored player carries over between rows, so the old items go first.
                      // Otherwise the first two rows would leave two items behind and the "no
                      // item" row would not be refused.
                      p.items.take(3800, p.items.count(3800));
                      p.items.add(3800, c.items);
                      p.campaign.energy = c.energy;
                      p.campaign.energyStamp = now;
                  }),
                  nullptr);
        EXPECT_EQ(autoRun(101), c.expected);
        // Nothing was taken.
        EXPECT_EQ(Player::sharedPlayer()->getItemCount(3800), c.items) << "nothing taken";
    }

    Player* player = changeStored([&](ServerPlayer& p) {
        storeLevel(p, 101, 3, 4);
        p.items.take(3800, p.items.count(3800));
        p.items.add(3800, 2);
        p.campaign.energy = 50;
        p.campaign.energyStamp = now;
    });
    ASSERT_NE(player, nullptr);
    // Read before the run, because the run itself pays the 500 food checked after the restart.
    const int64_t food = player->getFood();
    int64_t exp = 0;
    ASSERT_EQ(autoRun(101, &exp), 0);
    EXPECT_GT(exp, 0);
    EXPECT_EQ(Player::sharedPlayer()->getItemCount(3800), 1);
    EXPECT_EQ(Player::sharedPlayer()->getStoredEnergy(), 45);
    ASSERT_NE(LevelCombatData::sharedLevelCombatData(), nullptr);
    EXPECT_GT(LevelCombatData::sharedLevelCombatData()->getLoot()->count(), 0u);
    // Kept across a restart: the item, the energy, the clear and the level's loot.
    Player* again = changeStored([](ServerPlayer&) {});
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getItemCount(3800), 1);
    EXPECT_EQ(again->getFood(), food + 500);
    // The 4 clears stored plus this run.
    EXPECT_EQ(levelAt(levelsOf(1), 0)->getChallengeCount(), 5);
}

TEST_F(CampaignFamilyTest, AResetTakesItsItemOnlyWhenTheClearsAreUsedUp)
{
    ASSERT_NE(begin("reset"), nullptr);
    ASSERT_NE(changeStored([this](ServerPlayer& p) { storeLevel(p, 101, 1, 10); }), nullptr);
    // The clears are used up, so the missing item is the only thing left to refuse.
    EXPECT_EQ(reset(101), 20013);
    EXPECT_EQ(reset(103), 20004) << "a level still shut";
    ASSERT_NE(changeStored([this](ServerPlayer& p) {
                  p.items.add(3700, 1);
                  storeLevel(p, 101, 1, 3);
              }),
              nullptr);
    // The refusal leaves the item in place, and the successful reset below spends that same one.
    EXPECT_EQ(reset(101), 20025) << "clears are left";
    ASSERT_NE(changeStored([this](ServerPlayer& p) { storeLevel(p, 101, 1, 10); }), nullptr);
    EXPECT_EQ(reset(101), 0);
    // The reply carries nothing: the item spent is told by a notice push.
    const std::optional<WireBytes> push = client->next();
    ASSERT_TRUE(push.has_value());
    // Guards the reads below: the push's number sits at offset 4 and its fields start at offset 8.
    // The fields are compared whole, so an extra or missing one fails too.
    ASSERT_GE(push->size(), 8u);
    EXPECT_EQ(readBigEndian32(push->data() + 4), 51001);
    EXPECT_EQ(WireBytes(push->begin() + 8, push->end()), Wire().i32(1).i32(1).i32(-1).i32(3700).i32(0).bytes());
    EXPECT_EQ(levelAt(levelsOf(1), 0)->getChallengeCount(), 0);
    // The reset brought the clears to 0, so there is nothing to reset again. They are filled up
    // once more below so that the item is what the last refusal turns on.
    EXPECT_EQ(reset(101), 20025);
    Player* again = changeStored([this](ServerPlayer& p) { storeLevel(p, 101, 1, 10); });
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(reset(101), 20013) << "the one item was taken";
}

// Chests depend on the campaign's total stars: 2 are too few, 3 earn the first chest, and 3 + 3 +
// 3 = 9 cover the other two. A fourth claim gets 20019, since no chest remains.
TEST_F(CampaignFamilyTest, ChestsAreGivenInOrderOnceTheirStarsAreEarned)
{
    Player* player = begin("chest");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(changeStored([this](ServerPlayer& p) { storeLevel(p, 101, 2, 0); }), nullptr);
    EXPECT_EQ(claim(1), 20025);
    player = changeStored([this](ServerPlayer& p) { storeLevel(p, 101, 3, 0); });
    ASSERT_NE(player, nullptr);
    const int32_t gold = player->getGold();
    unsigned int rewards = 0;
    ASSERT_EQ(claim(1, &rewards), 0);
    EXPECT_EQ(rewards, 1u);
    EXPECT_EQ(Player::sharedPlayer()->getGold(), gold + 50);
    EXPECT_EQ(claim(1), 20025) << "the second chest needs 6 stars";
    EXPECT_EQ(claim(99), 20004);
    ASSERT_NE(changeStored([this](ServerPlayer& p) {
                  storeLevel(p, 102, 3, 0);
                  storeLevel(p, 103, 3, 0);
              }),
              nullptr);
    // One chest has been given, so the tier is 0; after all three it is 2.
    EXPECT_EQ(levelsOf(1)->getChestTier(), 0);
    ASSERT_EQ(claim(1), 0);
    ASSERT_EQ(claim(1), 0);
    EXPECT_EQ(claim(1), 20019);
    EXPECT_EQ(levelsOf(1)->getChestTier(), 2);
}

TEST_F(CampaignFamilyTest, ShortAndHostileCampaignFieldsGetNoAnswerThatBreaksTheConnection)
{
    ASSERT_NE(begin("hostile"), nullptr);
    // Requests cut short before their id, then ids far out of range. The replies are not checked,
    // as one may be missing; what counts is that levelsOf still gets its answers afterwards.
    for (const Wire& bytes : {Wire().i32(40452), Wire().i32(40454), Wire().i32(40457), Wire().i32(40458),
                              Wire().i32(40452).i32(-1), Wire().i32(40457).i32(INT32_MIN), Wire().i32(40458).i32(INT32_MAX)})
        client->exchange(bytes.bytes());
    EXPECT_NE(levelsOf(1), nullptr);
}

TEST(CampaignEnergyTest, PointsComeBackOverTimeUpToTheMostAndABadFileKeepsTheDefaults)
{
    const auto bytes = [](const std::string& text) { return WireBytes(text.begin(), text.end()); };
    // A restore duration of 0 would divide by zero: the default stays.
    for (const char* file : {"<gamedata energy_max=\"50\" energy_restore_duration=\"0\"/>", "not xml"}) {
        SCOPED_TRACE(file);
        const CampaignEnergy energy = CampaignEnergy::parse(bytes(file));
        ServerCampaignPlayer campaign;
        campaign.energy = 10;
        campaign.energyStamp = 1000;
        EXPECT_EQ(energy.most(), 50);
        // The default restores a point every 360000 ms: three full periods and 5 ms give 10 + 3 =
        // 13, the 5 ms adding nothing.
        EXPECT_EQ(energy.now(campaign, 1000 + 360000 * 3 + 5), 13);
    }
    const CampaignEnergy energy =
        CampaignEnergy::parse(bytes("<gamedata energy_max=\"20\" energy_restore_duration=\"1000\"/>"));
    ServerCampaignPlayer campaign;
    campaign.energy = 5;
    campaign.energyStamp = 0;
    // 2500 ms at 1000 ms a point is two whole points: 5 + 2 = 7.
    EXPECT_EQ(energy.now(campaign, 2500), 7);
    EXPECT_EQ(energy.now(campaign, 1000000), 20) << "never past the most";
    // Spending counts the restored points, so at 2500 there are 7 to spend: 8 is refused and
    // leaves the stored 5 alone, while 7 empties it.
    EXPECT_FALSE(energy.spend(campaign, 8, 2500));
    EXPECT_EQ(campaign.energy, 5) << "nothing taken";
    EXPECT_TRUE(energy.spend(campaign, 7, 2500));
    EXPECT_EQ(energy.now(campaign, 2500), 0);
    // The half point on its way keeps running.
    EXPECT_EQ(energy.now(campaign, 3000), 1);
}

}  // namespace
