#include <gtest/gtest.h>

#include "data/BuildingCache.h"
#include "data/BuildingData.h"
#include "data/FeatureTipGroup.h"
#include "data/FeatureUnlockCache.h"
#include "data/ItemCache.h"
#include "data/StringResCache.h"
#include "engine.h"
#include "framework/PlatformParamCache.h"
#include "framework/Profile.h"
#include "game/data/DataTestSupport.h"
#include "game/model/ModelTestSupport.h"
#include "model/Account.h"
#include "model/AccountCache.h"

namespace {

// The sample bundle's features and tips against a real player and saved account.
class GameFeatureUnlockSourceTest : public ModelTest
{
protected:
    GameFeatureUnlockSourceTest()
    {
        for (MICanLoad* cache : {static_cast<MICanLoad*>(PlatformParamCache::sharedCache()),
                                 static_cast<MICanLoad*>(StringResCache::sharedStringResCache()),
                                 static_cast<MICanLoad*>(ItemCache::sharedItemCache()),
                                 static_cast<MICanLoad*>(BuildingCache::sharedBuildingCache()),
                                 static_cast<MICanLoad*>(features())})
            EXPECT_EQ(cache->load(), 1);
        Profile::sharedProfile()->setLoginType(0);
    }
    ~GameFeatureUnlockSourceTest() override
    {
        AccountCache::sharedAccountCache()->unload();
        FeatureUnlockCache::purgeSharedFeatureUnlockCache();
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
        MISocketBuffer* buffer = Wire().i32(0).i32(level).buffer();
        stronghold->readFromBuffer(buffer);
        buffer->release();
        player->getBuildings()->addObject(stronghold);
        stronghold->release();
        return player;
    }

    static Account* signIn()
    {
        Account* account = Account::create();
        AccountCache::sharedAccountCache()->setCurrentAccount(account);
        account->release();
        return account;
    }

    static int32_t triggered(int32_t layer, int32_t param)
    {
        FeatureTipGroup* group = features()->findTriggeredTipGroup(layer, param);
        return group != nullptr ? group->getId() : 0;
    }

    SampleBundle bundle;
};

}  // namespace

TEST_F(GameFeatureUnlockSourceTest, FeaturesFollowThePlayersStronghold)
{
    // Before login every listed feature is locked.
    EXPECT_FALSE(features()->isFeatureUnlocked(0));
    EXPECT_TRUE(features()->isFeatureUnlocked(12));
    EXPECT_STREQ(features()->getLockedText(7), "Requires Stronghold at level 10 to continue");

    playerWithStronghold(5);
    EXPECT_TRUE(features()->isFeatureUnlocked(0));
    EXPECT_TRUE(features()->isFeatureUnlocked(6));
    EXPECT_FALSE(features()->isFeatureUnlocked(7));
    playerWithStronghold(4);
    EXPECT_FALSE(features()->isFeatureUnlocked(6));
}

TEST_F(GameFeatureUnlockSourceTest, TipsAreChosenPerAccount)
{
    playerWithStronghold(3);
    Account* first = signIn();
    EXPECT_EQ(triggered(1, -1), 1);
    EXPECT_EQ(triggered(3, 0), 3);
    EXPECT_EQ(triggered(6, 2001), 6);
    EXPECT_EQ(triggered(6, 1001), 0);
    first->addShownTip(1);
    EXPECT_EQ(triggered(1, -1), 0);
    EXPECT_TRUE(features()->shouldShowTip(2, -1, 2));

    // Another account has seen nothing yet.
    signIn();
    EXPECT_EQ(triggered(1, -1), 1);

    // The bind tip from stronghold level 4, once per account.
    EXPECT_FALSE(features()->shouldShowTip(1, -1, FeatureUnlockCache::kBindAccountTipId));
    playerWithStronghold(4);
    EXPECT_TRUE(features()->shouldShowTip(1, -1, FeatureUnlockCache::kBindAccountTipId));
    AccountCache::sharedAccountCache()->getCurrentAccount()->addShownTip(
        FeatureUnlockCache::kBindAccountTipId);
    EXPECT_FALSE(features()->shouldShowTip(1, -1, FeatureUnlockCache::kBindAccountTipId));
}
