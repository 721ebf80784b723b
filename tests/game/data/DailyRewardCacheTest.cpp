/*
 * Checks the list of daily check-in rewards and how a day's reward is picked from it. The cache
 * loads an unlock level and an ordered list of rewards from XML, and the position in that list is
 * the day. Item rewards point into the item table, which the base fixture is relied on to provide.
 * Today's reward also needs a current player, whose check-in count serves as the day number.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "data/quests/DailyRewardCache.h"
#include "game/data/ItemTestSupport.h"
#include "model/Player.h"
#include "model/rewards/Reward.h"
#include "model/rewards/RewardItem.h"
#include "support/PlayerHero.h"

namespace {

class DailyRewardCacheTest : public SampleItemsTest
{
protected:
    // This override replaces the base version, so it has to call it explicitly. That call comes
    // last, after the player and the rewards, which refer to items, have been dropped.
    void TearDown() override
    {
        Player::setSharedPlayer(nullptr);
        DailyRewardCache::purgeSharedDailyRewardCache();
        SampleItemsTest::TearDown();
    }

    static DailyRewardCache* cache() { return DailyRewardCache::sharedDailyRewardCache(); }

    // Takes the whole file, root element included, because the unlock level is an attribute of the
    // root.
    int loadVariant(const std::string& xml)
    {
        bundle.download("daily_rewards.xml", xml);
        return cache()->load();
    }

    // The unlock level, then type:amount of each reward.
    static std::string snapshot()
    {
        std::string s = std::to_string(cache()->getUnlockLevel());
        CCArray* rewards = cache()->getRewards();
        // With no reward list the result is just the unlock level.
        for (unsigned int i = 0; rewards != nullptr && i < rewards->count(); ++i) {
            auto* reward = static_cast<Reward*>(rewards->objectAtIndex(i));
            s += "|" + std::to_string(reward->getType()) + ":" + std::to_string(reward->getAmount());
        }
        return s;
    }
};

TEST_F(DailyRewardCacheTest, TheSampleCheckIns)
{
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(snapshot(), "1|1:50|2:2|1:10000|2:1|3:5|2:1|1:200");
    // Days count from 1, so day 2 is the second entry, 2:2 in the snapshot above: type 2, amount
    // 2.
    auto* second = dynamic_cast<RewardItem*>(cache()->getRewardForCheckIn(2));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getItem(), ItemCache::sharedItemCache()->getItem(1100));
    EXPECT_EQ(cache()->getRewardForCheckIn(7)->getAmount(), 200);
    // Counts outside the list have no reward.
    for (int outside : {0, -1, 8, 2147483647, -2147483647 - 1})
        EXPECT_EQ(cache()->getRewardForCheckIn(outside), nullptr) << outside;

    // Today's reward follows the current player's check-ins.
    Player* player = Player::create();
    // The shared slot keeps its own reference, which is why the player can still be used after the
    // release() two lines down.
    Player::setSharedPlayer(player);
    giveHero(player);
    player->release();
    // The count comes from the player and may be any int. Subtracting 1 from the lowest one to get
    // an index would overflow, so the extremes are tried along with the near misses 0 and 8.
    for (int checkIns : {0, -1, 8, 2147483647, -2147483647 - 1}) {
        player->setTotalCheckCount(checkIns);
        EXPECT_EQ(cache()->getTodayReward(), nullptr) << checkIns;
    }
    for (int checkIns : {1, 2, 7}) {
        player->setTotalCheckCount(checkIns);
        EXPECT_EQ(cache()->getTodayReward(), cache()->getRewardForCheckIn(checkIns));
        EXPECT_NE(cache()->getTodayReward(), nullptr);
    }

    const std::string first = snapshot();
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(snapshot(), first);
    cache()->unload();
    EXPECT_EQ(cache()->getRewardForCheckIn(1), nullptr);
}

TEST_F(DailyRewardCacheTest, RefusedRewardsAndBrokenFiles)
{
    // Refused rewards are left out, and the later days move up.
    CapturedLog log;
    // Of the five rewards two remain. The potion has an unknown type, the next has no type, and
    // the first item reward has no item_id. The gold becomes day 1 and item 9999 moves up from
    // fifth place to day 2, giving "5|1:1|2:5".
    ASSERT_EQ(loadVariant(
                  "<daily_rewards unlock_level=\"5\"><reward type=\"resource\" status=\"gold\" amount=\"1\"/>"
                  "<reward type=\"potion\" amount=\"2\"/><reward amount=\"3\"/>"
                  "<reward type=\"item\" amount=\"4\"/><other/>"
                  "<reward type=\"item\" item_id=\"9999\" amount=\"5\"/></daily_rewards>"),
              1);
    const std::string logged = log.take();
    EXPECT_NE(logged.find("wrong reward type!!"), std::string::npos);
    EXPECT_NE(logged.find("no reward type!!"), std::string::npos);
    EXPECT_EQ(snapshot(), "5|1:1|2:5");
    // The unknown item is kept as a reward without an item.
    EXPECT_EQ(static_cast<RewardItem*>(cache()->getRewardForCheckIn(2))->getItem(), nullptr);

    // Loads the same variant again, so the state to be preserved below is that short list and not
    // the sample.
    ASSERT_EQ(cache()->load(), 1);
    const std::string loaded = snapshot();
    const std::string sample = SampleBundle::sampleFile("daily_rewards.xml");
    // An empty file and the first half of the sample: neither parses, so the loaded list has to
    // stay as it was.
    for (const std::string& bad : {std::string(), sample.substr(0, sample.size() / 2)}) {
        SCOPED_TRACE(bad.substr(0, 60));
        CapturedLog failed;
        EXPECT_EQ(loadVariant(bad), 0);
        EXPECT_NE(failed.take().find("daily_reward failed to init"), std::string::npos);
        EXPECT_EQ(snapshot(), loaded);
    }
    // A file that reads but lacks its unlock level leaves no rewards, whatever was loaded before.
    CapturedLog failed;
    EXPECT_EQ(loadVariant(withAttribute(sample, "unlock_level", nullptr)), 0);
    EXPECT_NE(failed.take().find("daily_reward failed to init"), std::string::npos);
    EXPECT_EQ(cache()->getRewards(), nullptr);
    EXPECT_EQ(cache()->getRewardForCheckIn(1), nullptr);
}

}  // namespace
