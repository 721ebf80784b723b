/*
 * Loads the sample campaigns.xml, and edited copies of it, through the shared CampaignCache and
 * compares what the cache then holds with expected text. snapshot() flattens the cache into one
 * string, so one comparison tells whether a load changed anything it covers. Most variants change
 * one attribute of the sample, which shows what a load tolerates and what stays in the cache when
 * it fails. Item rewards resolve through ItemCache, so the fixture loads the items before a test
 * loads campaigns. A second fixture runs over a GL context, because image sizes depend on loaded
 * textures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/RecordReader.h"
#include "data/StringResCache.h"
#include "data/campaign/Campaign.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/Level.h"
#include "data/campaign/LevelReward.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "engine.h"
#include "game/data/DataTestSupport.h"
#include "game/data/RecordTestSupport.h"
#include "model/rewards/RewardGear.h"
#include "model/rewards/RewardGearCraft.h"
#include "model/rewards/RewardItem.h"
#include "model/rewards/RewardResource.h"
#include "support/GLTestContext.h"
#include "support/ImageFixtures.h"

namespace {

// Property ids as the sample file uses them: 800001 and 800003 in a drop of level 101, 800002 in
// level 103 and the reward of campaign 2, 800000 in level 202 and a reward of campaign 1.
constexpr int kGold = 800000;
constexpr int kFood = 800001;
constexpr int kSilver = 800002;
constexpr int kOre = 800003;

// A comma list one entry longer than a data file may give.
std::string tooLongList()
{
    std::string text = "1";
    // The text starts with one entry and gains kMaxListLength more, so it stays just over the
    // limit if the limit changes; a limit of 3 would give 1,1,1,1.
    for (int i = 0; i < RecordReader::kMaxListLength; ++i) text += ",1";
    return text;
}

// Tests start with the items loaded but the campaigns not, so they choose when the first campaign
// load happens and which file it reads.
class CampaignCacheTest : public SampleCacheTest
{
protected:
    void SetUp() override
    {
        SampleCacheTest::SetUp();
        ASSERT_EQ(ItemCache::sharedItemCache()->load(), 1);
    }

    // Both singletons outlive the test object. Campaigns left over from one test would break
    // another that expects an empty cache before its first load.
    void purgeCaches() override
    {
        CampaignCache::purgeSharedCampaignCache();
        ItemCache::purgeSharedItemCache();
    }

    static CampaignCache* cache() { return CampaignCache::sharedCampaignCache(); }

    int loadVariant(const std::string& xml)
    {
        // The base method has to be named in full: this one-argument overload hides it, so a plain
        // call with three arguments would not compile.
        return SampleCacheTest::loadVariant(cache(), "campaigns.xml", xml);
    }

    // The cache hands out a bare pointer with no length, so three ints must be readable from it.
    // The copy into a vector lets tests compare the values with ==.
    static std::vector<int> thresholds(const int32_t* first) { return std::vector<int>(first, first + 3); }

    // Tries the known reward classes in turn and gives a short text such as "resource 800000x50"
    // or "craft 2x3". The reward must not be null: a null fails the casts and is then dereferenced
    // in the last line.
    static std::string describe(Reward* reward)
    {
        if (auto* resource = dynamic_cast<RewardResource*>(reward))
            return "resource " + std::to_string(resource->getPropertyId()) + "x" +
                   std::to_string(resource->getAmount());
        if (auto* craft = dynamic_cast<RewardGearCraft*>(reward))
            return "craft " + std::to_string(craft->getGearCraftId()) + "x" +
                   std::to_string(craft->getAmount());
        if (auto* gear = dynamic_cast<RewardGear*>(reward))
            return "gear " + std::to_string(gear->getGearId());
        // An item reward may hold no item, when its id is not in the item table; it then reads
        // "item nonex0" instead of crashing on getId().
        if (auto* item = dynamic_cast<RewardItem*>(reward))
            return "item " +
                   (item->getItem() != nullptr ? std::to_string(item->getItem()->getId())
                                               : std::string("none")) +
                   "x" + std::to_string(item->getAmount());
        return "type " + std::to_string(reward->getType());
    }

    // Keeps the order of the array, so expected lists must follow file order. The cast is
    // unchecked: the array may hold only Reward objects.
    static std::vector<std::string> describe(CCArray* rewards)
    {
        std::vector<std::string> texts;
        for (unsigned int i = 0; i < rewards->count(); ++i)
            texts.push_back(describe(static_cast<Reward*>(rewards->objectAtIndex(i))));
        return texts;
    }

    // The first line has the reward thresholds, the rank thresholds and the image constants; then
    // comes a line per campaign, with its levels indented below it. Floats go through
    // std::to_string, so 0.15 appears as 0.150000 and differences past six decimals do not show.
    static std::string snapshot()
    {
        CampaignCache* c = cache();
        std::string s;
        for (int v : thresholds(c->getRewardThresholds())) s += std::to_string(v) + ",";
        for (int v : thresholds(c->getRankThresholds())) s += std::to_string(v) + ",";
        s += std::to_string(c->getTitleBgHeight()) + "," + std::to_string(c->getImageHeightMax()) + "," +
             std::to_string(c->getImagePixelHeightMax()) + "\n";
        for (unsigned int i = 0; i < c->getCampaigns()->count(); ++i) {
            auto* campaign = static_cast<Campaign*>(c->getCampaigns()->objectAtIndex(i));
            s += std::to_string(campaign->getId()) + "|" + campaign->getName()->getCString() + "|" +
                 std::to_string(campaign->getPosX()) + "|" + std::to_string(campaign->getPosY()) + "|" +
                 campaign->getImage()->getCString() + "|" + std::to_string(campaign->getLevelImageIndex());
            for (const std::string& reward : describe(campaign->getRewards())) s += "|" + reward;
            s += "\n";
            for (unsigned int j = 0; j < campaign->getLevels()->count(); ++j) {
                auto* level = static_cast<Level*>(campaign->getLevels()->objectAtIndex(j));
                s += "  " + std::to_string(level->getId()) + "|" + level->getName()->getCString() + "|" +
                     std::to_string(level->getEnergy()) + "|" + std::to_string(level->getFloorCount()) + "|" +
                     std::to_string(level->getClearTimesMax()) + "|" +
                     std::to_string(level->getStrongholdLevel());
                // A drop is written as its type number, its parameters with a comma after each,
                // and the single amount: type 1 with two ids and amount 500 gives
                // "1:800001,800003,x500".
                for (unsigned int k = 0; k < level->getLevelRewards()->count(); ++k) {
                    auto* drop = static_cast<LevelReward*>(level->getLevelRewards()->objectAtIndex(k));
                    s += "|" + std::to_string(drop->getRewardType()) + ":";
                    for (unsigned int n = 0; n < drop->getRewardParams()->count(); ++n)
                        s += std::to_string(static_cast<CCInteger*>(drop->getRewardParams()->objectAtIndex(n))
                                                ->getValue()) +
                             ",";
                    s += "x" + std::to_string(drop->getRewardSingleAmount());
                }
                s += "\n";
            }
        }
        return s;
    }

    // Read once while the fixture is constructed, before SetUp runs. Being const, it gives each
    // edited variant the same unchanged starting text.
    const std::string sample = SampleBundle::sampleFile("campaigns.xml");
};

TEST_F(CampaignCacheTest, TheSampleCampaignsLevelsAndConstants)
{
    // The shared cache can be used before any load: it has an empty campaign list and zero
    // thresholds rather than null pointers.
    EXPECT_EQ(cache()->getCampaigns()->count(), 0u);
    EXPECT_EQ(thresholds(cache()->getRankThresholds()), (std::vector<int>{0, 0, 0}));
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(
        snapshot(),
        "3,6,9,40,70,100,0.080000,0.300000,256\n"
        "1|Dark Forest|0.150000|0.400000|campaign_dark_forest.png|0|resource 800000x50|craft 2x3|gear 3\n"
        "  101|Forest Edge|5|3|10|1|1:800001,800003,x500|2:3001,3002,x5\n"
        "  102|Wolf Den|6|4|10|2|3:1,2,x2\n"
        "  103|Witch Hut|8|5|5|3|4:3,x1|1:800002,x800\n"
        "2|Frozen Pass|0.700000|0.650000|campaign_frozen_pass.png|1|resource 800002x2000\n"
        "  201|Icy Gate|10|4|8|3|2:3002,x2\n"
        "  202|Snow Cave|10|5|8|3|3:3,x1|1:800000,x20\n"
        "  203|Frost Throne|12|6|3|3|4:3,x1|2:3001,x1\n");

    Campaign* second = cache()->getCampaign(2);
    ASSERT_NE(second, nullptr);
    // Three levels at three stars each make 9.
    EXPECT_EQ(second->getMaxStars(), 9);
    EXPECT_EQ(cache()->getCampaign(3), nullptr);
    Level* level = cache()->findLevel(202);
    ASSERT_NE(level, nullptr);
    // A level points back to the campaign it was read in, and to the same object getCampaign
    // returns, not to a copy.
    EXPECT_EQ(level->getCampaign(), second);
    EXPECT_EQ(cache()->findLevel(101)->getCampaign(), cache()->getCampaign(1));
    // 104 is one past the last level of the first campaign; 0 and -1 lie below the ids in use.
    for (int absent : {0, 104, -1}) EXPECT_EQ(cache()->findLevel(absent), nullptr) << absent;

    // A second load must replace the campaigns. If it appended to the list, the snapshot would
    // show them twice.
    const std::string first = snapshot();
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(snapshot(), first);
}

// A level's getRewardAmount looks for a drop of the same kind that lists the reward's id and
// returns that drop's single amount, or 0 when there is none. Rewards built from drops carry
// amount 0, so this lookup is where the amount comes from.
TEST_F(CampaignCacheTest, LevelRewardsOfEachTypeAndTheirAmounts)
{
    ASSERT_EQ(cache()->load(), 1);
    Level* forest = cache()->findLevel(101);
    Level* den = cache()->findLevel(102);
    Level* hut = cache()->findLevel(103);
    // Items come with the item table; resources and crafts carry their ids, with amount 0.
    EXPECT_EQ(
        describe(static_cast<LevelReward*>(forest->getLevelRewards()->objectAtIndex(0))->createRewards()),
        (std::vector<std::string>{"resource 800001x0", "resource 800003x0"}));
    EXPECT_EQ(describe(den->getAllRewards()), (std::vector<std::string>{"craft 1x0", "craft 2x0"}));
    // Gear drops make no reward.
    EXPECT_EQ(describe(hut->getAllRewards()), (std::vector<std::string>{"resource 800002x0"}));

    // These helpers hand their object to the autorelease pool before returning it, so the raw
    // pointers in the case table stay valid while the loop runs and need no release.
    auto resource = [](int id) {
        auto* reward = new RewardResource();
        reward->setPropertyId(id);
        reward->autorelease();
        return reward;
    };
    auto craft = [](int id) {
        auto* reward = new RewardGearCraft();
        reward->setGearCraftId(id);
        reward->autorelease();
        return reward;
    };
    auto item = [](int id) {
        auto* reward = new RewardItem();
        reward->setItem(ItemCache::sharedItemCache()->getItem(id));
        reward->autorelease();
        return reward;
    };
    Level* gate = cache()->findLevel(201);
    // Gear 3 is exactly what level 103 drops, yet its expected amount below is 0, because gear
    // drops are not matched.
    auto* gear = new RewardGear();
    gear->setGearId(3);
    gear->autorelease();
    struct Case
    {
        Level* level;
        Reward* reward;
        int amount;
    };
    // Level 101 drops 800001 or 800003 with amount 500, so either id gives the full 500 and gold
    // gives 0. The kind counts as well as the number: resource 1 gives 0 in level 102, although
    // craft 1 drops there.
    const Case cases[] = {
        {forest, resource(kFood), 500},
        {forest, resource(kOre), 500},
        {forest, resource(kGold), 0},
        {den, craft(2), 2},
        {den, craft(3), 0},
        {den, resource(1), 0},
        {hut, resource(kSilver), 800},
        {hut, gear, 0},
        {hut, nullptr, 0},
        {forest, item(3002), 5},
        {forest, item(3001), 5},
        {gate, item(3001), 0},
        {gate, item(3002), 2},
        // An item the table does not hold matches nothing.
        {forest, item(99999), 0},
    };
    for (const Case& c : cases) {
        // The null check belongs to the trace only, since describe() cannot take null;
        // getRewardAmount itself is given the null and must answer 0.
        SCOPED_TRACE(std::to_string(c.level->getId()) + " " +
                     (c.reward != nullptr ? describe(c.reward) : "null"));
        EXPECT_EQ(c.level->getRewardAmount(c.reward), c.amount);
    }
}

TEST_F(CampaignCacheTest, StarsOfACampaignAndLevelsSharingAnId)
{
    // Eight levels in the first campaign, none in the second; the second reuses an id.
    std::string levels;
    // Gives ids 900 to 907. The same text goes into campaigns 1 and 3 below, so each of these ids
    // occurs twice in the file.
    for (int i = 0; i < 8; ++i)
        levels +=
            "<level id=\"" + std::to_string(900 + i) +
            "\" name=\"L\" energy=\"1\" floor_count=\"1\" clear_times_max=\"1\" stronghold_level=\"1\"/>";
    const std::string campaign =
        "<campaign id=\"%\" name_res_id=\"campaign_dark_forest\" pos_x=\"0\" pos_y=\"0\" image=\"c.png\" "
        "level_image_index=\"0\">";
    // Replaces the % in a copy, so the template keeps its placeholder for the next call.
    auto open = [&campaign](const char* id) {
        return std::string(campaign).replace(campaign.find('%'), 1, id);
    };
    const std::string xml =
        "<campaigns campaign_reward_threshold=\"1,2,3\" campaign_rank_threshold=\"40,70,100\" "
        "title_bg_height=\"0.1\" image_height_max=\"0.3\" image_pixel_height_max=\"256\">" +
        open("1") + levels + "</campaign>" + open("2") + "</campaign>" + open("3") + levels +
        "</campaign></campaigns>";
    ASSERT_EQ(loadVariant(xml), 1);
    // Three stars for each of eight levels make 24; a campaign without levels has 0.
    EXPECT_EQ(cache()->getCampaign(1)->getMaxStars(), 24);
    EXPECT_EQ(cache()->getCampaign(2)->getMaxStars(), 0);
    // Level 903 is in campaigns 1 and 3, and the search returns the one that comes first in the
    // file.
    EXPECT_EQ(cache()->findLevel(903)->getCampaign(), cache()->getCampaign(1));
}

// The constants sit on the root element. When one is missing or a threshold list has fewer than
// three entries, the load returns 0 and the cache keeps both the campaigns and the constants of
// the last good load.
TEST_F(CampaignCacheTest, BadConstantsFailTheLoadAndKeepTheCampaigns)
{
    ASSERT_EQ(cache()->load(), 1);
    const std::string loaded = snapshot();
    // The case table keeps a pointer into this string, so it must live as long as the table.
    const std::string longList = tooLongList();
    const std::string root = "<campaigns ";
    struct Case
    {
        const char* name;
        const char* value;  // null: left out
    };
    const Case cases[] = {
        {"campaign_rank_threshold", "40,70"},   {"campaign_rank_threshold", ""},
        {"campaign_reward_threshold", "3"},     {"campaign_reward_threshold", longList.c_str()},
        {"campaign_reward_threshold", nullptr}, {"campaign_rank_threshold", nullptr},
        {"title_bg_height", nullptr},           {"image_height_max", nullptr},
        {"image_pixel_height_max", nullptr},
    };
    for (const Case& c : cases) {
        // A null value cannot become a std::string, and the long list is cut to 20 characters to
        // keep the trace readable.
        SCOPED_TRACE(std::string(c.name) + "=" +
                     (c.value != nullptr ? std::string(c.value).substr(0, 20) : "(none)"));
        CapturedLog log;
        // Starts from the intact sample each time, so a case fails for its own edit and not for an
        // earlier one.
        EXPECT_EQ(loadVariant(editAttribute(sample, root, c.name, c.value)), 0);
        EXPECT_NE(log.take().find("Campaign failed to init"), std::string::npos);
        EXPECT_EQ(snapshot(), loaded);
    }
    // Here there is no usable root element to read constants from: no text, a bare declaration, a
    // tag that is cut off, and bytes that are not XML.
    for (const char* bad : {"", "<?xml version=\"1.0\"?>", "<campaigns", "\xff\xfe garbage"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(loadVariant(bad), 0);
        EXPECT_EQ(snapshot(), loaded);
    }
    // Longer lists give their first three; numbers that are not read as 0.
    ASSERT_EQ(loadVariant(editAttribute(sample, root, "campaign_rank_threshold", "30,60,90,120")), 1);
    // The fourth value, 120, is dropped without failing the load, unlike a list over
    // kMaxListLength, which is refused.
    EXPECT_EQ(thresholds(cache()->getRankThresholds()), (std::vector<int>{30, 60, 90}));
    ASSERT_EQ(loadVariant(editAttribute(sample, root, "image_height_max", "tall")), 1);
    // An attribute that is present but not a number passes as 0, while leaving the same attribute
    // out fails the load.
    EXPECT_EQ(cache()->getImageHeightMax(), 0.0f);
}

// Failure climbs from a drop to its level and from there to its campaign, and the load stops with
// 0. Campaigns read before that stay in the cache, unlike with bad constants, where the previous
// content is kept.
TEST_F(CampaignCacheTest, AFailingRecordFailsItsCampaignAndEndsTheLoad)
{
    const std::string longList = tooLongList();
    // Matches the drop of level 202, in the second campaign, so the first campaign has been read
    // in full when the failure comes.
    const char* const drop = "<level_reward reward_type=\"gear_craft\" reward_params=\"3\"";
    struct Case
    {
        const char* marker;
        const char* attribute;
        const char* value;  // null: left out
        const char* log;
    };
    // The first case for a drop, a level and a campaign spells out the chain of messages from the
    // failing record upwards; the others look for one message only.
    const Case cases[] = {
        {drop, "reward_single_amount", nullptr,
         "Level Reward failed to init\nLevel failed to init\nCampaign failed to init\nCampaign failed to "
         "init"},
        {drop, "reward_params", nullptr, "Level Reward failed to init"},
        {drop, "reward_type", nullptr, "Level Reward failed to init"},
        // A list longer than any data gives is refused before it is split.
        {drop, "reward_params", longList.c_str(), "Level Reward failed to init"},
        {"<level id=\"203\"", "stronghold_level", nullptr,
         "Level failed to init\nCampaign failed to init\nCampaign failed to init"},
        {"<level id=\"203\"", "name", nullptr, "Level failed to init"},
        {"<campaign id=\"2\"", "level_image_index", nullptr,
         "Campaign failed to init\nCampaign failed to init"},
        {"<campaign id=\"2\"", "pos_y", nullptr, "Campaign failed to init"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.marker) + " " + c.attribute);
        CapturedLog log;
        EXPECT_EQ(loadVariant(editAttribute(sample, c.marker, c.attribute, c.value)), 0);
        EXPECT_NE(logLines(log.take()).find(c.log), std::string::npos);
        ASSERT_EQ(cache()->getCampaigns()->count(), 1u);
        EXPECT_EQ(cache()->getCampaign(1)->getLevels()->count(), 3u);
        // Level 201 is intact and precedes the failing records of its campaign, but it is lost
        // along with that campaign.
        EXPECT_EQ(cache()->findLevel(201), nullptr);
    }
}

// Loading does not check item ids against the item table. The unknown id 424242 shows up only when
// the rewards are built, as a reward whose item is null.
TEST_F(CampaignCacheTest, ADropOfAnItemTheTableLacksGivesARewardWithoutAnItem)
{
    const std::string marker = "<level_reward reward_type=\"item\" reward_params=\"3002\"";
    ASSERT_EQ(loadVariant(editAttribute(sample, marker, "reward_params", "3002,424242")), 1);
    CCArray* rewards = cache()->findLevel(201)->getAllRewards();
    EXPECT_EQ(describe(rewards), (std::vector<std::string>{"item 3002x0", "item nonex0"}));
    auto* missing = static_cast<Reward*>(rewards->objectAtIndex(1));
    // Code that shows rewards can ask for a name and an icon without checking for an item first:
    // neither is null.
    EXPECT_NE(missing->getName(), nullptr);
    EXPECT_NE(missing->getIconName(), nullptr);
    // The drop lists 424242 with amount 2, but a reward without an item matches nothing, so the
    // answer is 0.
    EXPECT_EQ(cache()->findLevel(201)->getRewardAmount(missing), 0);
}

// An unknown type is logged and stored as 0 and the load still succeeds, whereas a missing type
// fails it. The drop stays in the level's list but builds no rewards.
TEST_F(CampaignCacheTest, AnUnknownLevelRewardTypeGivesNothingAndMatchesNothing)
{
    CapturedLog log;
    const std::string marker = "<level_reward reward_type=\"gear_craft\" reward_params=\"1,2\"";
    ASSERT_EQ(loadVariant(editAttribute(sample, marker, "reward_type", "scroll")), 1);
    EXPECT_NE(log.take().find("wrong level reward type : scroll"), std::string::npos);
    Level* den = cache()->findLevel(102);
    auto* drop = static_cast<LevelReward*>(den->getLevelRewards()->objectAtIndex(0));
    EXPECT_EQ(drop->getRewardType(), 0);
    EXPECT_EQ(drop->createRewards()->count(), 0u);
    auto* craft = new RewardGearCraft();
    // Craft 1 is among the drop's parameters, so the 0 below comes from the type alone.
    craft->setGearCraftId(1);
    craft->autorelease();
    EXPECT_EQ(den->getRewardAmount(craft), 0);
}

// A level can outlive its campaign when someone retains it. Its link to the campaign must then
// read null, not point to a freed object.
TEST_F(CampaignCacheTest, ALevelKeptAcrossAReloadNoLongerNamesTheOldCampaign)
{
    ASSERT_EQ(cache()->load(), 1);
    Level* kept = cache()->findLevel(202);
    // Without this reference the reload could free the level, and the checks after it would read
    // freed memory. The release at the end balances it.
    kept->retain();
    ASSERT_NE(kept->getCampaign(), nullptr);
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(kept->getCampaign(), nullptr);
    EXPECT_STREQ(kept->getName()->getCString(), "Snow Cave");
    kept->release();
}

// The sample campaigns over a GL context, for the sizes of their images.
class CampaignImageTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // An ASSERT that fails inside GLTest::SetUp returns only from that function, so the
        // failure has to be checked here before GL is used.
        if (HasFatalFailure()) return;
        // Queries GL for its limits, so the context must already exist.
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        bundle = std::make_unique<SampleBundle>();
        ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
    }

    // The order matters: the pool and the texture cache let go of their objects while the GL
    // context still exists, because deleting a texture calls GL. The context goes last.
    void TearDown() override
    {
        CampaignCache::purgeSharedCampaignCache();
        StringResCache::purgeSharedStringResCache();
        CCPoolManager::sharedPoolManager()->pop();
        CCTextureCache::purgeSharedTextureCache();
        CCConfiguration::purgeConfiguration();
        bundle.reset();
        GLTest::TearDown();
    }

    std::unique_ptr<SampleBundle> bundle;
};

TEST_F(CampaignImageTest, AnImageIsScaledFromTheTallestOne)
{
    CampaignCache* cache = CampaignCache::sharedCampaignCache();
    ASSERT_EQ(cache->load(), 1);
    Campaign* forest = cache->getCampaign(1);
    auto* map = new CCNode();
    map->autorelease();
    map->setContentSize(CCSize(400, 300));
    // Not loaded yet: no size.
    EXPECT_EQ(forest->getImageSize(map).height, 0.0f);

    // 64 x 128 pixels of the tallest 256 at 0.3 of the map: 0.15 of its height, and as wide as
    // that height keeps the aspect: 64 / 128 x 0.15 x 300 / 400.
    bundle->download("campaign_dark_forest.png",
                     fixtures::pngBytes(64, 128, fixtures::solid(64, 128, {0, 128, 0, 255}), true));
    // The texture has to be in the cache before the size is asked for again; creating it needs the
    // GL context.
    ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage("campaign_dark_forest.png"), nullptr);
    // The sizes are fractions of the map: 0.15 x 300 is 45 high and 0.05625 x 400 is 22.5 wide,
    // which keeps the 1 to 2 shape of the image.
    const CCSize size = forest->getImageSize(map);
    EXPECT_FLOAT_EQ(size.height, 0.15f);
    EXPECT_FLOAT_EQ(size.width, 0.05625f);

    // A file without the pixel height gives no size rather than a division by zero.
    std::string xml = editAttribute(SampleBundle::sampleFile("campaigns.xml"), "<campaigns ",
                                    "image_pixel_height_max", "0");
    bundle->download("campaigns.xml", xml);
    ASSERT_EQ(cache->load(), 1);
    // The texture is still cached, so the 0 comes from the constant. The campaign is fetched again
    // because the load replaced the one held in forest.
    EXPECT_EQ(cache->getCampaign(1)->getImageSize(map).height, 0.0f);
}

}  // namespace
