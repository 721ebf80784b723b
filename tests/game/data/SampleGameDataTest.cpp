#include <gtest/gtest.h>

#include <string>

#include <tinyxml.h>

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
        const int parsed = KeptDataDocuments::sampleBundle().parses();
        SampleGameData second;
        ASSERT_FALSE(second.failed);
        // Built again from the bundle's files, none of them parsed again.
        EXPECT_EQ(KeptDataDocuments::sampleBundle().parses(), parsed);
        EXPECT_EQ(BuildingCache::sharedBuildingCache()->getFoodProductionEachFarmerPerHour(), 120);
        EXPECT_EQ(text("troop_size"), troopSize);
        EXPECT_EQ(text("worker_max"), workerMax);
    }
    EXPECT_EQ(getDataLoaders()->count(), 0u);
    // The caches read the plain files again once the sample data is gone.
    EXPECT_EQ(DataDocumentSource::install(nullptr), nullptr);
}

std::string rootName(const DataDocumentSource::Document& document)
{
    const TiXmlElement* root = DataDocumentSource::root(document);
    return root != nullptr ? root->Value() : "";
}

// A kept file is parsed again only when its bytes change; files outside the folder, and files
// that do not parse, are never handed out from before.
TEST(SampleGameDataTest, KeptDocumentsFollowTheFilesBytes)
{
    SampleBundle bundle;
    KeptDataDocuments kept(bundle.home.path());
    bundle.download("kept.xml", "<first/>");

    DataDocumentSource::Document first = kept.read("kept.xml");
    EXPECT_EQ(rootName(first), "first");
    EXPECT_EQ(kept.read("kept.xml"), first);
    EXPECT_EQ(kept.parses(), 1);

    bundle.download("kept.xml", "<second/>");
    DataDocumentSource::Document second = kept.read("kept.xml");
    EXPECT_EQ(rootName(second), "second");
    EXPECT_EQ(rootName(first), "first");
    EXPECT_EQ(kept.parses(), 2);

    bundle.download("kept.xml", "<broken>");
    EXPECT_EQ(kept.read("kept.xml"), nullptr);
    EXPECT_EQ(kept.read("missing.xml"), nullptr);
    bundle.download("kept.xml", "<second/>");
    EXPECT_EQ(rootName(kept.read("kept.xml")), "second");

    // The sample bundle lies outside this folder: a new document on every read.
    DataDocumentSource::Document outside = kept.read("vips.xml");
    ASSERT_NE(outside, nullptr);
    EXPECT_NE(kept.read("vips.xml"), outside);
}

}  // namespace
