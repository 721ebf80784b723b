/*
 * Plays through the sample game data the way a new player would and checks that quests, campaign
 * levels, workers and feature unlocks fit the stronghold level reached so far. ReachableCity
 * computes from the building data how far the other buildings can grow under a given stronghold,
 * and strongholdNeededFor searches it in the other direction. The quest tests use both to carry a
 * running stronghold level from one quest of a group to the next. CityAtLevel answers the feature
 * cache's questions instead, so a test sets its stronghold field first and asks isFeatureUnlocked
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "data/GameData.h"
#include "data/campaign/Campaign.h"
#include "data/campaign/CampaignCache.h"
#include "data/Effect.h"
#include "data/campaign/Level.h"
#include "data/city/Building.h"
#include "data/city/BuildingCache.h"
#include "data/city/BuildingLevel.h"
#include "data/city/BuildingPrerequisite.h"
#include "data/city/BuildingPrerequisiteGroup.h"
#include "data/city/Research.h"
#include "data/city/ResearchCache.h"
#include "data/features/FeatureUnlock.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/features/FeatureUnlockLevel.h"
#include "data/features/FeatureUnlockSource.h"
#include "data/quests/Quest.h"
#include "data/quests/QuestGroup.h"
#include "data/quests/QuestGroupCache.h"
#include "data/troops/TroopCache.h"
#include "game/data/SampleGameData.h"
#include "screens/other/GoToQuestTarget.h"

// The sample data as a new player meets it: each quest group hands out its quests one after
// another from the start, so a quest's target has to be open at the stronghold level the quests
// before it in its group have led to.
namespace {

// A new city has every building at level 1.
constexpr int32_t kStartLevel = 1;
// Id of the building whose level gates the rest. ReachableCity takes this level as given and never
// raises it.
constexpr int32_t kStronghold = 0;
// All a new player waits for stronghold upgrades before every feature is open, in ms.
constexpr int64_t kFirstHourWaitMax = 10 * 60000;
// Quest types.
constexpr int32_t kBuildingLevelUp = 0;
// Param is a research id, sub-param the level wanted.
constexpr int32_t kResearchLevelUp = 1;
// Param is the id of a campaign level.
constexpr int32_t kAttackCampaignLevel = 2;
constexpr int32_t kTrainTroop = 8;
// Param is looked up among the troops, as for training; sub-param is the number held against the
// trap capacity.
constexpr int32_t kBuildTrap = 9;
// Param is the building that employs the workers, sub-param how many of them.
constexpr int32_t kAssignWorker = 14;

// A city whose stronghold is at a chosen level, every other building at the start level.
class CityAtLevel : public FeatureUnlockSource
{
public:
    // The source is one global pointer, so two of these must not be alive together: the first to
    // go would clear the pointer for the other.
    CityAtLevel() { FeatureUnlockCache::setSource(this); }
    ~CityAtLevel() override { FeatureUnlockCache::setSource(nullptr); }
    // A copy's destructor would unregister the source while the original is still in use.
    CityAtLevel(const CityAtLevel&) = delete;
    CityAtLevel& operator=(const CityAtLevel&) = delete;

    // Apart from the building levels the answers are constant, so within a test only the
    // stronghold field can change what this source reports.
    bool isPlayerLoaded() const override { return true; }
    int32_t getBuildingLevel(int32_t buildingId) const override
    {
        return buildingId == kStronghold ? stronghold : kStartLevel;
    }
    // The out parameters stay unwritten, so they mean nothing after this false.
    bool getMainQuest(int32_t*, int32_t*, bool*) const override { return false; }
    int32_t getEmailBindCount() const override { return 0; }
    bool hasCurrentAccount() const override { return false; }
    bool isTipShown(int32_t) const override { return false; }
    bool isGameRated() const override { return false; }
    bool isGameShared() const override { return false; }
    const char* getBuildingName(int32_t) const override { return ""; }
    bool isGem(int32_t) const override { return false; }

    // Read afresh on each getBuildingLevel call; a test changes it between queries without
    // registering again.
    int32_t stronghold = kStartLevel;
};

// The cast is unchecked: T must be the type the list really holds, and i must be below its count.
template <typename T>
T* at(CCArray* list, unsigned int i)
{
    return static_cast<T*>(list->objectAtIndex(i));
}

// An unknown building counts as having no levels, so a check that a level of 1 or more exists
// fails for it without a separate null test.
int32_t levelCount(int32_t buildingId)
{
    Building* building = BuildingCache::sharedBuildingCache()->getBuilding(buildingId);
    return building != nullptr ? static_cast<int32_t>(building->getLevels()->count()) : 0;
}

// The levels every building can be raised to while the stronghold stands at a level: a level whose
// building prerequisites the other buildings can meet (researches are taken as done), and the effect
// totals of the city built that far.
class ReachableCity
{
public:
    // Repeats passes over the buildings until one pass raises nothing. Each pass lifts a building
    // by at most one level. Say building 1 needs building 3 at level 2 for its own level 2, and
    // comes first in the list: pass one raises only 3, pass two raises 1. It ends because levels
    // only go up and stop at each building's level count.
    explicit ReachableCity(int32_t stronghold)
    {
        CCArray* buildings = BuildingCache::sharedBuildingCache()->getBuildings();
        for (unsigned int i = 0; buildings != nullptr && i < buildings->count(); ++i)
            m_levels[at<Building>(buildings, i)->getId()] = kStartLevel;
        // Comes after the loop, which has just put the stronghold at the start level like the
        // rest.
        m_levels[kStronghold] = stronghold;
        for (bool grown = true; grown;) {
            grown = false;
            for (unsigned int i = 0; buildings != nullptr && i < buildings->count(); ++i) {
                auto* building = at<Building>(buildings, i);
                // A reference, so a raise is seen by the buildings later in the same pass. That
                // cannot change the outcome, since prerequisites only ask for a minimum and a
                // higher level never closes one.
                int32_t& level = m_levels[building->getId()];
                // The level count check also keeps the index on the next line inside the list.
                if (building->getId() == kStronghold || level >= levelCount(building->getId())) continue;
                // Levels are listed from 1, so the current level is the index of the next one: at
                // level 1, index 1 holds level 2.
                if (!canBuild(at<BuildingLevel>(building->getLevels(), static_cast<unsigned int>(level)))) continue;
                ++level;
                grown = true;
            }
        }
    }

    // Gives 0 for a building not in the data, which is below the start level, so a prerequisite
    // naming it at level 1 or more stays unmet.
    int32_t level(int32_t buildingId) const
    {
        const auto found = m_levels.find(buildingId);
        return found != m_levels.end() ? found->second : 0;
    }

    // Adds up the effect over all buildings, taking from each only the entry of its current level.
    // At level 3 that is index 2; the entries of levels 1 and 2 add nothing.
    int64_t effect(const char* name) const
    {
        const int32_t type = Effect::typeFromName(name);
        int64_t total = 0;
        for (const auto& [id, level] : m_levels) {
            Building* building = BuildingCache::sharedBuildingCache()->getBuilding(id);
            // A building without level entries still stands at the start level in the map, so its
            // level 1 exceeds its count of 0 and it is skipped before the index is used.
            if (building == nullptr || level < 1 || level > levelCount(id)) continue;
            CCArray* effects = at<BuildingLevel>(building->getLevels(), static_cast<unsigned int>(level - 1))->getEffects();
            for (unsigned int e = 0; effects != nullptr && e < effects->count(); ++e) {
                if (at<Effect>(effects, e)->getType() == type) total += at<Effect>(effects, e)->getParam();
            }
        }
        return total;
    }

private:
    // Every group has to be met, but one met member is enough for a group. With buildings 1 and 3
    // both at level 2, a group asking for building 1 at 3 or building 3 at 2 is met by its second
    // member.
    bool canBuild(const BuildingLevel* next) const
    {
        CCArray* groups = next->getPrerequisiteGroups();
        for (unsigned int g = 0; groups != nullptr && g < groups->count(); ++g) {
            CCArray* members = at<BuildingPrerequisiteGroup>(groups, g)->getPrerequisites();
            // An empty group asks for nothing. Starting as met also keeps the loop below from
            // touching a null member list.
            bool met = members == nullptr || members->count() == 0;
            for (unsigned int m = 0; !met && m < members->count(); ++m) {
                auto* p = at<BuildingPrerequisite>(members, m);
                // Any prerequisite that is not a building level passes here.
                met = p->getType() != BuildingPrerequisite::kBuildLevel || level(p->getParam()) >= p->getSubParam();
            }
            if (!met) return false;
        }
        return true;
    }

    // Level by building id, changed only in the constructor.
    std::map<int32_t, int32_t> m_levels;
};

// The stronghold level that a building's level needs, directly or through the buildings it needs.
int32_t strongholdNeededFor(int32_t buildingId, int32_t level)
{
    // Goes up from the lowest level, so the first match is the least one. Each step works out a
    // whole city anew.
    for (int32_t stronghold = kStartLevel; stronghold <= levelCount(kStronghold); ++stronghold) {
        if (ReachableCity(stronghold).level(buildingId) >= level) return stronghold;
    }
    // No stronghold level is enough: one past the top, such as 11 for a stronghold of 10 levels,
    // so it cannot be mistaken for a real level.
    return levelCount(kStronghold) + 1;
}

// The most of a kind of worker, by the building that employs it.
const char* workerMaxEffect(int64_t buildingId)
{
    // workerProduction and the new city test name the same four ids; a new employer has to be
    // added in all three places.
    switch (buildingId) {
        case 1:
            return "miner_max";
        case 3:
            return "merchant_max";
        case 4:
            return "farmer_max";
        case 9:
            return "barrack_worker_max";
        default:
            // Callers have to rule this out before handing the name to ReachableCity::effect.
            return nullptr;
    }
}

// Per hour, by the building that employs the workers.
int64_t workerProduction(int64_t buildingId, int64_t workers)
{
    BuildingCache* rates = BuildingCache::sharedBuildingCache();
    switch (buildingId) {
        case 1:
            return workers * rates->getOreProductionEachMinerPerHour();
        case 3:
            return workers * rates->getSilverProductionEachMerchantPerHour();
        case 4:
            return workers * rates->getFoodProductionEachFarmerPerHour();
        case 9:
            // This rate covers ten hours. Multiplying first keeps more of it, but the division
            // still drops the fraction: at a rate of 3, three workers give 9 / 10 = 0 and four
            // give 12 / 10 = 1.
            return workers * rates->getMilitiaProductionEachOfficerEveryTenHour() / 10;
        default:
            return 0;
    }
}

class SampleQuestChainTest : public testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs on data that failed to
    // load.
    void SetUp() override { ASSERT_FALSE(data.failed); }

    SampleGameData data;
    // Declared after the data so that it is destroyed first, and the feature cache loses its
    // source before the data goes.
    CityAtLevel city;
};

TEST_F(SampleQuestChainTest, EachQuestIsGivenWithItsTargetOpenAndWithinReach)
{
    FeatureUnlockCache* features = FeatureUnlockCache::sharedFeatureUnlockCache();
    CCArray* groups = QuestGroupCache::sharedQuestGroupCache()->getQuestGroups();
    ASSERT_GT(groups->count(), 0u);
    for (unsigned int g = 0; g < groups->count(); ++g) {
        auto* group = at<QuestGroup>(groups, g);
        // Groups run side by side, so progress in one is not credited to another.
        int32_t reached = kStartLevel;
        for (unsigned int q = 0; q < group->getQuests()->count(); ++q) {
            Quest* quest = at<Quest>(group->getQuests(), q);
            SCOPED_TRACE("group " + std::to_string(group->getType()) + " quest " + std::to_string(quest->getId()) +
                         " given at stronghold " + std::to_string(reached));
            // Has to be set before the feature is asked for, with the level from before this
            // quest's own goal is added.
            city.stronghold = reached;
            const int32_t feature = questTargetFeature(quest);
            // A negative feature means the quest's target is not behind one.
            EXPECT_TRUE(feature < 0 || features->isFeatureUnlocked(feature)) << "feature " << feature;
            if (quest->getType() == kAttackCampaignLevel) {
                Level* level = CampaignCache::sharedCampaignCache()->findLevel(static_cast<int32_t>(quest->getParam()));
                // Fatal because the next line reads the level; it ends the whole test, not just
                // this quest.
                ASSERT_NE(level, nullptr);
                EXPECT_LE(level->getStrongholdLevel(), reached);
            }
            if (quest->getType() == kBuildingLevelUp) {
                const auto building = static_cast<int32_t>(quest->getParam());
                const auto level = static_cast<int32_t>(quest->getSubParam());
                EXPECT_LE(level, levelCount(building));
                // A level that needs a higher stronghold leads there first.
                reached = std::max(reached, building == kStronghold ? level : strongholdNeededFor(building, level));
            }
        }
    }
}

TEST_F(SampleQuestChainTest, EachQuestsGoalCanBeReachedInTheCityItsGroupHasLedTo)
{
    CCArray* groups = QuestGroupCache::sharedQuestGroupCache()->getQuestGroups();
    ASSERT_GT(groups->count(), 0u);
    const int32_t highest = levelCount(kStronghold);
    for (unsigned int g = 0; g < groups->count(); ++g) {
        auto* group = at<QuestGroup>(groups, g);
        int32_t reached = kStartLevel;
        for (unsigned int q = 0; q < group->getQuests()->count(); ++q) {
            Quest* quest = at<Quest>(group->getQuests(), q);
            SCOPED_TRACE("quest " + std::to_string(quest->getId()) + " given at stronghold " + std::to_string(reached));
            // Hides the fixture's city. It stands for what the player can have when the quest is
            // given, before the quest raises the level.
            const ReachableCity city(reached);
            const int64_t param = quest->getParam();
            const int64_t amount = quest->getSubParam();
            switch (quest->getType()) {
                case kBuildingLevelUp: {
                    const auto building = static_cast<int32_t>(param);
                    // Judged against the highest stronghold rather than the reached one, since the
                    // quest itself may send the player to upgrade it first.
                    EXPECT_GE(ReachableCity(highest).level(building), amount);
                    // If building 1 gets to level 3 only from stronghold 2 on, a quest for it
                    // moves reached from 1 to 2; a lower need leaves it as it is.
                    reached = std::max(reached, building == kStronghold ? static_cast<int32_t>(amount)
                                                                        : strongholdNeededFor(building, static_cast<int32_t>(amount)));
                    break;
                }
                case kResearchLevelUp: {
                    Research* research = ResearchCache::sharedResearchCache()->getResearch(static_cast<int32_t>(param));
                    ASSERT_NE(research, nullptr);
                    EXPECT_GE(static_cast<int64_t>(research->getLevels()->count()), amount);
                    break;
                }
                case kAssignWorker: {
                    const char* most = workerMaxEffect(param);
                    ASSERT_NE(most, nullptr) << "workers of building " << param;
                    // The workers must fit both the places in their own building and the city's
                    // total.
                    EXPECT_GE(city.effect(most), amount) << most;
                    EXPECT_GE(city.effect("worker_max"), amount) << "idle workers";
                    // Also catches a number of workers so small that the hourly figure rounds down
                    // to 0.
                    EXPECT_GT(workerProduction(param, amount), 0) << "what they make";
                    break;
                }
                case kTrainTroop:
                    EXPECT_NE(TroopCache::sharedTroopCache()->getTroop(static_cast<int32_t>(param)), nullptr);
                    break;
                case kBuildTrap:
                    EXPECT_NE(TroopCache::sharedTroopCache()->getTroop(static_cast<int32_t>(param)), nullptr);
                    EXPECT_GE(city.effect("trap_capacity"), amount);
                    break;
                default:
                    break;
            }
        }
    }
}

TEST_F(SampleQuestChainTest, ANewCityHasWorkersForEveryProductionLineAndRoomForItsStock)
{
    const ReachableCity start(kStartLevel);
    const int64_t workers = start.effect("worker_max");
    EXPECT_GT(workers, 0);
    for (int32_t building : {1, 3, 4, 9}) {
        SCOPED_TRACE("workers of building " + std::to_string(building));
        // The smaller limit counts: 5 workers in the city and 8 places in the building leave 5 at
        // work.
        const int64_t most = std::min(workers, start.effect(workerMaxEffect(building)));
        EXPECT_GT(most, 0);
        EXPECT_GT(workerProduction(building, most), 0);
    }
    for (const char* capacity : {"food_capacity", "ore_capacity", "silver_capacity", "militia_capacity"})
        EXPECT_GT(start.effect(capacity), 0) << capacity;
    // Every line can be filled at once, at the start and at each stronghold level after it.
    for (int32_t stronghold = kStartLevel; stronghold <= levelCount(kStronghold); ++stronghold) {
        const ReachableCity city(stronghold);
        // The four lines draw on one pool of workers, so their places are summed: 5 places in each
        // would need 20 workers.
        int64_t places = 0;
        for (int32_t building : {1, 3, 4, 9}) places += city.effect(workerMaxEffect(building));
        EXPECT_GE(city.effect("worker_max"), places) << "stronghold " << stronghold;
    }
}

TEST_F(SampleQuestChainTest, NoTwoQuestsShareAGoal)
{
    // Type, param and sub-param form the goal; the value is the id of the quest that had it first.
    std::map<std::tuple<int32_t, int64_t, int64_t>, int32_t> goals;
    CCArray* groups = QuestGroupCache::sharedQuestGroupCache()->getQuestGroups();
    for (unsigned int g = 0; g < groups->count(); ++g) {
        CCArray* quests = at<QuestGroup>(groups, g)->getQuests();
        for (unsigned int q = 0; q < quests->count(); ++q) {
            Quest* quest = at<Quest>(quests, q);
            const auto [other, added] =
                goals.emplace(std::make_tuple(quest->getType(), quest->getParam(), quest->getSubParam()), quest->getId());
            // emplace leaves an existing entry alone, so on a clash other still points to the
            // earlier quest and the message names both.
            EXPECT_TRUE(added) << "quests " << other->second << " and " << quest->getId();
        }
    }
}

TEST_F(SampleQuestChainTest, EveryCampaignLevelOpensAtAStrongholdLevelThereIs)
{
    CCArray* campaigns = CampaignCache::sharedCampaignCache()->getCampaigns();
    ASSERT_GT(campaigns->count(), 0u);
    // This is 0 if the stronghold is missing from the data, and then any level that needs one
    // fails.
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
        // The simulated city varies only its stronghold, so an entry tied to another building
        // could not be opened by the steps below.
        EXPECT_EQ(entry->getBuildingId(), kStronghold);
        highest = std::max(highest, entry->getLevel());
        for (unsigned int j = 0; j < entry->getUnlocks()->count(); ++j) {
            const int32_t feature = at<FeatureUnlock>(entry->getUnlocks(), j)->getFeature();
            EXPECT_GE(feature, 0);
            city.stronghold = kStartLevel;
            // One feature closed at the start is enough, so this is gathered over all entries and
            // checked after the loop.
            if (!features->isFeatureUnlocked(feature)) lockedAtStart = true;
            city.stronghold = entry->getLevel();
            EXPECT_TRUE(features->isFeatureUnlocked(feature)) << "feature " << feature;
        }
    }
    EXPECT_TRUE(lockedAtStart);

    // The stronghold levels up to the last unlock finish free after a few minutes' wait each.
    Building* stronghold = BuildingCache::sharedBuildingCache()->getBuilding(kStronghold);
    ASSERT_NE(stronghold, nullptr);
    // Makes sure the sum below covers every upgrade up to the last unlock.
    ASSERT_GE(levelCount(kStronghold), highest);
    const int64_t free = GameData::sharedGameData()->getPendingOrderFreeSpeedUpDuration();
    int64_t waited = 0;
    for (unsigned int i = 0; i < stronghold->getLevels()->count(); ++i) {
        auto* level = at<BuildingLevel>(stronghold->getLevels(), i);
        // Level 1 is there from the start and costs no wait. The free part comes off each level on
        // its own and never below zero: with 300000 free, durations of 200000 and 500000 add 0 and
        // 200000.
        if (level->getLevel() > kStartLevel && level->getLevel() <= highest)
            waited += std::max<int64_t>(0, level->getDuration() - free);
    }
    EXPECT_LE(waited, kFirstHourWaitMax);
}

}  // namespace
