#include <gtest/gtest.h>

#include <string>

#include "core/CCString.h"
#include "game/data/SampleGameData.h"
#include "game/data/XmlEdit.h"

namespace {

std::string text(const char* key)
{
    CCDictionary* table = StringResCache::sharedStringResCache()->getDictionary();
    auto* value = table != nullptr ? dynamic_cast<CCString*>(table->objectForKey(key)) : nullptr;
    return value != nullptr ? value->getCString() : "";
}

// Screen tests rewrite data files and change loaded records; whatever makes the sample data
// cheaper to set up must still give the next user the bundle's own data.
TEST(SampleGameDataTest, TheNextCopySeesNoneOfTheLastOnesChanges)
{
    std::string troopSize;
    std::string workerMax;
    {
        SampleGameData first;
        ASSERT_FALSE(first.failed);
        troopSize = text("troop_size");
        workerMax = text("worker_max");
        ASSERT_FALSE(troopSize.empty());
        ASSERT_FALSE(workerMax.empty());
        ASSERT_EQ(BuildingCache::sharedBuildingCache()->getFoodProductionEachFarmerPerHour(), 120);

        // A file rewritten and read again, and a record changed in memory.
        first.bundle.download("buildings.xml",
                              XmlEdit::setAttribute(SampleBundle::sampleFile("buildings.xml"), "<buildings",
                                                    "food_production_each_farmer_per_hour", "999"));
        ASSERT_EQ(BuildingCache::sharedBuildingCache()->load(), 1);
        first.bundle.download(
            "stringsRes.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><strings><string name=\"troop_size\">Rewritten</string></strings>");
        ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
        StringResCache::sharedStringResCache()->getDictionary()->setObject(CCString::create("Changed"), "worker_max");
        ASSERT_EQ(BuildingCache::sharedBuildingCache()->getFoodProductionEachFarmerPerHour(), 999);
        ASSERT_EQ(text("troop_size"), "Rewritten");
        ASSERT_EQ(text("worker_max"), "Changed");
    }
    EXPECT_EQ(getDataLoaders()->count(), 0u);
    {
        SampleGameData second;
        ASSERT_FALSE(second.failed);
        EXPECT_EQ(BuildingCache::sharedBuildingCache()->getFoodProductionEachFarmerPerHour(), 120);
        EXPECT_EQ(text("troop_size"), troopSize);
        EXPECT_EQ(text("worker_max"), workerMax);
    }
    EXPECT_EQ(getDataLoaders()->count(), 0u);
}

}  // namespace
