/*
 * Checks the feature and tip lookups of the sample bundle against live state: the stronghold level
 * and main quest of the player, and the tips the current account has been shown. The fixture loads
 * the tables from the bundle, then a test installs a player, signs in an account where tips are
 * asked for, and queries the feature cache. Caches and current account are shared singletons, so
 * replacing the player or account between two equal calls changes the answer, and the destructor
 * has to clear them for the next test.
 */
#include <gtest/gtest.h>

#include "data/StringResCache.h"
#include "data/city/BuildingCache.h"
#include "data/city/BuildingData.h"
#include "data/features/FeatureTipGroup.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/items/ItemCache.h"
#include "data/quests/QuestData.h"
#include "data/quests/QuestGroupCache.h"
#include "engine.h"
#include "framework/PlatformParamCache.h"
#include "framework/Profile.h"
#include "game/data/DataTestSupport.h"
#include "game/model/ModelTestSupport.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"

namespace {

// The screens the sample's tips are for, by their tags.
constexpr int32_t kCity = 400000;
constexpr int32_t kMap = 6400000;
constexpr int32_t kCampaignMap = 2600000;
constexpr int32_t kInventory = 2200000;
constexpr int32_t kQuestList = 6300000;

// The sample bundle's features and tips against a real player and saved account.
class GameFeatureUnlockSourceTest : public ModelTest
{
protected:
    // The bundle is a member, so it is already built when this body runs and the caches can read
    // their tables from it.
    GameFeatureUnlockSourceTest()
    {
        // The casts give the braced list one element type; pointers to different classes would not
        // deduce.
        for (MICanLoad* cache : {static_cast<MICanLoad*>(PlatformParamCache::sharedCache()),
                                 static_cast<MICanLoad*>(StringResCache::sharedStringResCache()),
                                 static_cast<MICanLoad*>(ItemCache::sharedItemCache()),
                                 static_cast<MICanLoad*>(BuildingCache::sharedBuildingCache()),
                                 static_cast<MICanLoad*>(QuestGroupCache::sharedQuestGroupCache()),
                                 static_cast<MICanLoad*>(features())})
            EXPECT_EQ(cache->load(), 1);
        Profile::sharedProfile()->setLoginType(0);
    }
    ~GameFeatureUnlockSourceTest() override
    {
        // The account cache is unloaded, not purged. The tables below go in the reverse of their
        // load order, while the bundle member still exists.
        AccountCache::sharedAccountCache()->unload();
        FeatureUnlockCache::purgeSharedFeatureUnlockCache();
        QuestGroupCache::purgeSharedQuestGroupCache();
        BuildingCache::purgeSharedBuildingCache();
        ItemCache::purgeSharedItemCache();
        StringResCache::purgeSharedStringResCache();
        PlatformParamCache::purgeSharedCache();
        Profile::purgeSharedProfile();
    }

    static FeatureUnlockCache* features() { return FeatureUnlockCache::sharedFeatureUnlockCache(); }

    // A player whose stronghold stands at the level.
    Player* playerWithStronghold(int32_t level)
    {
        Player* player = installPlayer();
        auto* stronghold = new BuildingData();
        // The record is two integers: 0, which marks the stronghold, then its level.
        MISocketBuffer* buffer = Wire().i32(0).i32(level).buffer();
        stronghold->readFromBuffer(buffer);
        buffer->release();
        player->getBuildings()->addObject(stronghold);
        // The array holds its own reference, so the player now owns the building.
        stronghold->release();
        return player;
    }

    static Account* signIn()
    {
        Account* account = Account::create();
        AccountCache::sharedAccountCache()->setCurrentAccount(account);
        // The cache keeps the account alive, so the returned pointer is borrowed and callers must
        // not release it.
        account->release();
        return account;
    }

    // Reduces the lookup to a tip id, with 0 for no tip. The param is -1 where the tests ask about
    // a screen as a whole, or an item id in the inventory.
    static int32_t triggered(int32_t layer, int32_t param)
    {
        FeatureTipGroup* group = features()->findTriggeredTipGroup(layer, param);
        return group != nullptr ? group->getId() : 0;
    }

    SampleBundle bundle;
};

TEST_F(GameFeatureUnlockSourceTest, FeaturesFollowThePlayersStronghold)
{
    // Before login every listed feature is locked.
    EXPECT_FALSE(features()->isFeatureUnlocked(0));
    // A feature the table does not list counts as unlocked, even with no player.
    EXPECT_TRUE(features()->isFeatureUnlocked(12));
    EXPECT_STREQ(features()->getLockedText(6), "Requires Stronghold at level 3 to continue");

    playerWithStronghold(3);
    EXPECT_TRUE(features()->isFeatureUnlocked(0));
    EXPECT_TRUE(features()->isFeatureUnlocked(6));
    // A lower stronghold locks feature 6 again: the answer follows the current player and is not
    // remembered from the call before.
    playerWithStronghold(2);
    EXPECT_TRUE(features()->isFeatureUnlocked(0));
    EXPECT_FALSE(features()->isFeatureUnlocked(6));
}

TEST_F(GameFeatureUnlockSourceTest, TipsAreChosenPerAccount)
{
    playerWithStronghold(2);
    Account* first = signIn();
    EXPECT_EQ(triggered(kCity, -1), 1);
    EXPECT_EQ(triggered(kCampaignMap, -1), 3);
    EXPECT_EQ(triggered(kInventory, 2001), 6);
    // The item has a tip of its own on the same screen; the gems' tip is not its.
    EXPECT_EQ(triggered(kInventory, 1001), 4);
    first->addShownTip(1);
    EXPECT_EQ(triggered(kCity, -1), 0);
    // Shown marks are kept per tip, so marking tip 1 leaves tip 2 on the map due.
    EXPECT_TRUE(features()->shouldShowTip(kMap, -1, 2));

    // Another account has seen nothing yet.
    signIn();
    EXPECT_EQ(triggered(kCity, -1), 1);

    // The bind tip from stronghold level 4, once per account.
    EXPECT_FALSE(features()->shouldShowTip(kCity, -1, FeatureUnlockCache::kBindAccountTipId));
    playerWithStronghold(4);
    EXPECT_TRUE(features()->shouldShowTip(kCity, -1, FeatureUnlockCache::kBindAccountTipId));
    // Goes through the cache because the second sign-in's return value was not kept.
    AccountCache::sharedAccountCache()->getCurrentAccount()->addShownTip(
        FeatureUnlockCache::kBindAccountTipId);
    EXPECT_FALSE(features()->shouldShowTip(kCity, -1, FeatureUnlockCache::kBindAccountTipId));
}

TEST_F(GameFeatureUnlockSourceTest, TheQuestTipFollowsThePlayersMainQuest)
{
    // The sample's quest tip: the building group's quest 101 while it is not completed.
    struct Case
    {
        const char* name;
        bool hasQuest;
        int32_t groupType;
        int32_t questId;
        int32_t completed;
        int32_t expected;
    };
    // Only the second row expects a tip: it has the right group, the right quest and a completed
    // value of 0.
    const Case cases[] = {
        {"no main quest", false, 0, 0, 0, 0},
        {"the tip's quest, open", true, 1, 101, 0, 5},
        {"the tip's quest, completed", true, 1, 101, 1, 0},
        {"another quest", true, 0, 1, 0, 0},
        {"a quest this client does not know", true, 1, 999, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh player and account per row, so no quest or shown tip carries over from the row
        // before.
        Player* player = playerWithStronghold(3);
        signIn();
        if (c.hasQuest) {
            auto* quest = new QuestData();
            MISocketBuffer* buffer = Wire().i32(c.groupType).i32(c.questId).i32(c.completed).i64(3).buffer();
            // Quest 999 must still parse. The record is accepted, and it is the tip lookup that
            // then finds nothing.
            EXPECT_TRUE(quest->readFromBuffer(buffer));
            buffer->release();
            player->setMainQuest(quest);
            quest->release();
        }
        EXPECT_EQ(triggered(kQuestList, -1), c.expected);
    }
}

}  // namespace
