#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/GameData.h"
#include "data/campaign/Campaign.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/Level.h"
#include "data/city/Building.h"
#include "data/city/BuildingCache.h"
#include "data/city/BuildingLevel.h"
#include "data/features/FeatureUnlock.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/features/FeatureUnlockLevel.h"
#include "data/features/FeatureUnlockSource.h"
#include "data/quests/Quest.h"
#include "data/quests/QuestGroup.h"
#include "data/quests/QuestGroupCache.h"
#include "game/data/SampleGameData.h"
#include "screens/other/GoToQuestTarget.h"

// The sample data as a new player meets it: each quest group hands out its quests one after
// another from the start, so a quest's target has to be open at the stronghold level the quests
// before it in its group have led to.
namespace {

// A new city has every building at level 1.
constexpr int32_t kStartLevel = 1;
constexpr int32_t kStronghold = 0;
// All a new player waits for stronghold upgrades before every feature is open, in ms.
constexpr int64_t kFirstHourWaitMax = 10 * 60000;
// Quest types.
constexpr int32_t kBuildingLevelUp = 0;
constexpr int32_t kAttackCampaignLevel = 2;

// A city whose stronghold is at a chosen level, every other building at the start level.
class CityAtLevel : public FeatureUnlockSource
{
public:
    CityAtLevel() { FeatureUnlockCache::setSource(this); }
    ~CityAtLevel() override { FeatureUnlockCache::setSource(nullptr); }
    CityAtLevel(const CityAtLevel&) = delete;
    CityAtLevel& operator=(const CityAtLevel&) = delete;

    bool isPlayerLoaded() const override { return true; }
    int32_t getBuildingLevel(int32_t buildingId) const override
    {
        return buildingId == kStronghold ? stronghold : kStartLevel;
    }
    bool getMainQuest(int32_t*, int32_t*, bool*) const override { return false; }
    int32_t getEmailBindCount() const override { return 0; }
    bool hasCurrentAccount() const override { return false; }
    bool isTipShown(int32_t) const override { return false; }
    bool isGameRated() const override { return false; }
    bool isGameShared() const override { return false; }
    const char* getBuildingName(int32_t) const override { return ""; }
    bool isGem(int32_t) const override { return false; }

    int32_t stronghold = kStartLevel;
};

template <typename T>
T* at(CCArray* list, unsigned int i)
{
    return static_cast<T*>(list->objectAtIndex(i));
}

int32_t levelCount(int32_t buildingId)
{
    Building* building = BuildingCache::sharedBuildingCache()->getBuilding(buildingId);
    return building != nullptr ? static_cast<int32_t>(building->getLevels()->count()) : 0;
}

class SampleQuestChainTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(data.failed); }

    SampleGameData data;
    CityAtLevel city;
};

TEST_F(SampleQuestChainTest, EachQuestIsGivenWithItsTargetOpenAndWithinReach)
{
    FeatureUnlockCache* features = FeatureUnlockCache::sharedFeatureUnlockCache();
    CCArray* groups = QuestGroupCache::sharedQuestGroupCache()->getQuestGroups();
    ASSERT_GT(groups->count(), 0u);
    for (unsigned int g = 0; g < groups->count(); ++g) {
        auto* group = at<QuestGroup>(groups, g);
        int32_t reached = kStartLevel;
        for (unsigned int q = 0; q < group->getQuests()->count(); ++q) {
            Quest* quest = at<Quest>(group->getQuests(), q);
            SCOPED_TRACE("group " + std::to_string(group->getType()) + " quest " + std::to_string(quest->getId()) +
                         " given at stronghold " + std::to_string(reached));
            city.stronghold = reached;
            const int32_t feature = questTargetFeature(quest);
            EXPECT_TRUE(feature < 0 || features->isFeatureUnlocked(feature)) << "feature " << feature;
            if (quest->getType() == kAttackCampaignLevel) {
                Level* level = CampaignCache::sharedCampaignCache()->findLevel(static_cast<int32_t>(quest->getParam()));
                ASSERT_NE(level, nullptr);
                EXPECT_LE(level->getStrongholdLevel(), reached);
            }
            if (quest->getType() == kBuildingLevelUp) {
                EXPECT_LE(quest->getSubParam(), levelCount(static_cast<int32_t>(quest->getParam())));
                if (quest->getParam() == kStronghold)
                    reached = std::max<int32_t>(reached, static_cast<int32_t>(quest->getSubParam()));
            }
        }
    }
}

TEST_F(SampleQuestChainTest, EveryCampaignLevelOpensAtAStrongholdLevelThereIs)
{
    CCArray* campaigns = CampaignCache::sharedCampaignCache()->getCampaigns();
    ASSERT_GT(campaigns->count(), 0u);
    const int32_t highest = levelCount(kStronghold);
    for (unsigned int c = 0; c < campaigns->count(); ++c) {
        CCArray* levels = at<Campaign>(campaigns, c)->getLevels();
        for (unsigned int l = 0; levels != nullptr && l < levels->count(); ++l) {
            Level* level = at<Level>(levels, l);
            EXPECT_LE(level->getStrongholdLevel(), highest) << "level " << level->getId();
        }
    }
}

TEST_F(SampleQuestChainTest, EveryLockedFeatureOpensAfterShortStrongholdUpgradesAndOneIsMetLocked)
{
    FeatureUnlockCache* features = FeatureUnlockCache::sharedFeatureUnlockCache();
    CCArray* entries = features->getFeatureUnlockLevels();
    ASSERT_GT(entries->count(), 0u);
    int32_t highest = kStartLevel;
    bool lockedAtStart = false;
    for (unsigned int i = 0; i < entries->count(); ++i) {
        auto* entry = at<FeatureUnlockLevel>(entries, i);
        SCOPED_TRACE("entry of level " + std::to_string(entry->getLevel()));
        EXPECT_EQ(entry->getBuildingId(), kStronghold);
        highest = std::max(highest, entry->getLevel());
        for (unsigned int j = 0; j < entry->getUnlocks()->count(); ++j) {
            const int32_t feature = at<FeatureUnlock>(entry->getUnlocks(), j)->getFeature();
            EXPECT_GE(feature, 0);
            city.stronghold = kStartLevel;
            if (!features->isFeatureUnlocked(feature)) lockedAtStart = true;
            city.stronghold = entry->getLevel();
            EXPECT_TRUE(features->isFeatureUnlocked(feature)) << "feature " << feature;
        }
    }
    EXPECT_TRUE(lockedAtStart);

    // The stronghold levels up to the last unlock finish free after a few minutes' wait each.
    Building* stronghold = BuildingCache::sharedBuildingCache()->getBuilding(kStronghold);
    ASSERT_NE(stronghold, nullptr);
    ASSERT_GE(levelCount(kStronghold), highest);
    const int64_t free = GameData::sharedGameData()->getPendingOrderFreeSpeedUpDuration();
    int64_t waited = 0;
    for (unsigned int i = 0; i < stronghold->getLevels()->count(); ++i) {
        auto* level = at<BuildingLevel>(stronghold->getLevels(), i);
        if (level->getLevel() > kStartLevel && level->getLevel() <= highest)
            waited += std::max<int64_t>(0, level->getDuration() - free);
    }
    EXPECT_LE(waited, kFirstHourWaitMax);
}

}  // namespace
