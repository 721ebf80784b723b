/*
 * Loads a range of data caches twice in a row and checks that the second load gives the same
 * records as the first. It guards against a load that appends to the old list instead of replacing
 * it. The caches are driven through their common loading interface, and each brings a function
 * that turns its records into strings. All of them share one test, so the order in which they are
 * loaded and purged matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "data/StringResCache.h"
#include "data/campaign/CampaignEnemy.h"
#include "data/campaign/CampaignEnemyCache.h"
#include "data/campaign/CampaignEnemySkill.h"
#include "data/campaign/CampaignSkill.h"
#include "data/campaign/CampaignSkillCache.h"
#include "data/gear/Gear.h"
#include "data/gear/GearCache.h"
#include "data/gear/GearCraft.h"
#include "data/gear/GearCraftCache.h"
#include "data/heroes/HeroSkill.h"
#include "data/heroes/HeroSkillCache.h"
#include "data/heroes/HeroSkillGraph.h"
#include "data/heroes/HeroSkillGraphCache.h"
#include "data/items/Scroll.h"
#include "data/items/ScrollCache.h"
#include "engine.h"
#include "game/data/DataTestSupport.h"

namespace {

// "id:name" of every record.
template <class Record>
std::vector<std::string> describe(CCArray* records)
{
    // A null list gives no lines, which the test then reports as an empty cache instead of
    // crashing.
    std::vector<std::string> lines;
    for (unsigned int i = 0; records != nullptr && i < records->count(); ++i) {
        auto* record = static_cast<Record*>(records->objectAtIndex(i));
        std::string line = std::to_string(record->getId());
        // The branch is discarded at compile time for Scroll, so that type needs no getName() and
        // is described by its id alone.
        if constexpr (!std::is_same_v<Record, Scroll>)
            line += ":" + std::string(record->getName()->getCString());
        lines.push_back(line);
    }
    return lines;
}

// Tree nodes are told apart by type and position, written as "type@x,y". Unlike describe(), this
// expects a list that is not null.
std::vector<std::string> describeGraphs(CCArray* graphs)
{
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < graphs->count(); ++i) {
        auto* graph = static_cast<HeroSkillGraph*>(graphs->objectAtIndex(i));
        lines.push_back(std::to_string(graph->getType()) + "@" + std::to_string(graph->getPosX()) + "," +
                        std::to_string(graph->getPosY()));
    }
    return lines;
}

class DataCacheReloadTest : public testing::Test
{
protected:
    // Loaded ahead of the other tables, whose records take their names from it.
    void SetUp() override { ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1); }

    // Purges in the exact reverse of the order in which the test loads the caches, with the string
    // table after all of them. A cache added to the test needs its purge here too, or its records
    // stay alive into later tests.
    void TearDown() override
    {
        ScrollCache::purgeSharedScrollCache();
        CampaignEnemyCache::purgeSharedCampaignEnemyCache();
        HeroSkillGraphCache::purgeSharedHeroSkillGraphCache();
        HeroSkillCache::purgeSharedHeroSkillCache();
        GearCraftCache::purgeSharedGearCraftCache();
        GearCache::purgeSharedGearCache();
        CampaignSkillCache::purgeSharedCampaignSkillCache();
        StringResCache::purgeSharedStringResCache();
        Profile::purgeSharedProfile();
        CCPoolManager::sharedPoolManager()->pop();
    }

    SampleBundle bundle;
};

TEST_F(DataCacheReloadTest, LoadingTwiceGivesTheSameRecords)
{
    // One row of the test: a label for failure messages, the cache seen only as something that can
    // load, and a function that describes its current records.
    struct Cache
    {
        const char* name;
        MICanLoad* loader;
        std::function<std::vector<std::string>()> describe;
    };
    // The lambda below captures this pointer. It stays valid through the test because the cache is
    // purged only in TearDown().
    CampaignSkillCache* skills = CampaignSkillCache::sharedCampaignSkillCache();
    const Cache caches[] = {
        {"campaign skills", skills,
         [skills]() {
             auto lines = describe<CampaignSkill>(skills->getCampaignSkills());
             // This cache holds two lists whose ids overlap. The prefix keeps an enemy skill from
             // passing for a campaign skill with the same id.
             for (const std::string& line : describe<CampaignEnemySkill>(skills->getCampaignEnemySkills()))
                 lines.push_back("enemy " + line);
             return lines;
         }},
        {"gears", GearCache::sharedGearCache(),
         []() { return describe<Gear>(GearCache::sharedGearCache()->getGears()); }},
        {"gear crafts", GearCraftCache::sharedGearCraftCache(),
         []() { return describe<GearCraft>(GearCraftCache::sharedGearCraftCache()->getGearCrafts()); }},
        {"hero skills", HeroSkillCache::sharedHeroSkillCache(),
         []() { return describe<HeroSkill>(HeroSkillCache::sharedHeroSkillCache()->getHeroSkills()); }},
        {"hero skill tree", HeroSkillGraphCache::sharedHeroSkillGraphCache(),
         []() { return describeGraphs(HeroSkillGraphCache::sharedHeroSkillGraphCache()->getGraphs()); }},
        {"campaign enemies", CampaignEnemyCache::sharedCampaignEnemyCache(),
         []() {
             return describe<CampaignEnemy>(
                 CampaignEnemyCache::sharedCampaignEnemyCache()->getCampaignEnemies());
         }},
        {"scrolls", ScrollCache::sharedScrollCache(),
         []() { return describe<Scroll>(ScrollCache::sharedScrollCache()->getScrolls()); }},
    };
    for (const Cache& cache : caches) {
        ASSERT_EQ(cache.loader->load(), 1) << cache.name;
        // Strings are kept rather than record pointers, since the second load releases the records
        // they were made from.
        const std::vector<std::string> records = cache.describe();
        // Without this check a cache that loads nothing would pass, as two empty lists are equal.
        EXPECT_FALSE(records.empty()) << cache.name;
        ASSERT_EQ(cache.loader->load(), 1) << cache.name;
        // The earlier records are released: the leak checker sees any that are not.
        EXPECT_EQ(cache.describe(), records) << cache.name;
    }
}

}  // namespace
