/*
 * Tests the item table: how items.xml becomes Item objects, how their texts are built, and what a
 * failed load leaves behind. The base fixture loads the texts, a current player and the sample
 * table, so a test starts with a filled cache. Tests then change attributes of the sample or of a
 * one-item document, load the result into the same shared cache, and check single items or a
 * snapshot of the whole table. A load changes that shared state, so the steps within a test depend
 * on the loads before them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "data/StringResCache.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "data/items/ItemData.h"
#include "data/items/PurchaseData.h"
#include "engine.h"
#include "game/data/ItemTestSupport.h"

namespace {

class ItemCacheTest : public SampleItemsTest
{
protected:
    static ItemCache* cache() { return ItemCache::sharedItemCache(); }

    int loadVariant(const std::string& xml)
    {
        bundle.download("items.xml", xml);
        return cache()->load();
    }

    // A fingerprint of the loaded table.
    static std::string snapshot()
    {
        // The two constants come first and each item starts with '|', so the text from the first
        // '|' onwards describes the items alone. A null table gives just the constants.
        std::string s =
            std::to_string(cache()->getGemMergeCost()) + "," + std::to_string(cache()->getGemLevelMax());
        CCArray* items = cache()->getItems();
        for (unsigned int i = 0; items != nullptr && i < items->count(); ++i) {
            auto* item = static_cast<Item*>(items->objectAtIndex(i));
            s += "|" + std::to_string(item->getId()) + "," + item->getBgImage()->getCString() + "," +
                 item->getTagImage()->getCString() + "," + item->getName()->getCString() + "," +
                 std::to_string(item->getType()) + "," + std::to_string(item->getCategory()) + "," +
                 std::to_string(item->getParam()) + "," + std::to_string(item->getSubParam()) + "," +
                 std::to_string(item->getDuration()) + "," + item->getDescriptionWithObtainText() + "," +
                 item->getBriefText();
        }
        return s;
    }

    // A complete item with id 7. Tests change or drop single attributes through withAttribute(),
    // which replaces an attribute that is present but cannot add one; extra is there for additions
    // and goes in after the last attribute.
    static std::string itemXml(const char* extra = "")
    {
        return std::string(
                   "<item id=\"7\" bg_image=\"bg.png\" tag_image=\"tag.png\" name_res_id=\"item_name_100\" "
                   "description_res_id=\"item_desc_100\" obtain_text_res_id=\"\" "
                   "brief_res_id=\"item_brief_1100\" "
                   "type=\"currency\" category=\"war\" param=\"5\" sub_param=\"6\" duration=\"7\"") +
               extra + "/>";
    }

    const std::string sample = SampleBundle::sampleFile("items.xml");
};

TEST_F(ItemCacheTest, TheSampleTable)
{
    EXPECT_EQ(cache()->getGemMergeCost(), 3);
    EXPECT_EQ(cache()->getGemLevelMax(), 3);
    // Every type and every category of the bag's tabs is in the sample ("none" is read below).
    std::set<int> types, categories;
    CCArray* items = cache()->getItems();
    for (unsigned int i = 0; i < items->count(); ++i) {
        types.insert(static_cast<Item*>(items->objectAtIndex(i))->getType());
        categories.insert(static_cast<Item*>(items->objectAtIndex(i))->getCategory());
    }
    // Comparing whole sets also rules out -1, the value an unrecognised name gets, so a sample
    // item with a misspelt type or category would fail here.
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(categories, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));

    Item* chip = cache()->getItem(100);
    ASSERT_NE(chip, nullptr);
    EXPECT_STREQ(chip->getName()->getCString(), "Casino Chip");
    EXPECT_STREQ(chip->getTagImage()->getCString(), "tag_casino_chip.png");
    EXPECT_EQ(chip->getType(), Item::kTypeCurrency);
    EXPECT_STREQ(cache()->getItem(1050)->getName()->getCString(), "City Teleport");
    for (int unknown : {0, -1, 99, 801}) EXPECT_EQ(cache()->getItem(unknown), nullptr) << unknown;

    // Effect items and gems name their effect type; a gem's level is its duration.
    EXPECT_EQ(cache()->getItem(1201)->getParam(), 21);
    Item* ruby = cache()->getItem(2000);
    EXPECT_EQ(ruby->getParam(), 21);
    // The gem's sub_param counts tenths of a percent: 25 appears as +2.5% in the description.
    EXPECT_EQ(ruby->getSubParam(), 25);
    EXPECT_EQ(ruby->getDuration(), 1);
    EXPECT_STREQ(ruby->getDescription(), "Troop attack +2.5%.");
    EXPECT_STREQ(cache()->getItem(1700)->getDescription(), "Gives 50 gear essence.");

    // No obtain text: the plain description; no brief: the description.
    Item* card = cache()->getItem(200);
    EXPECT_STREQ(card->getDescriptionWithObtainText(), "Swap one card in a blackjack hand.");
    EXPECT_STREQ(card->getBriefText(), "Swap one card in a blackjack hand.");
    EXPECT_STREQ(chip->getDescriptionWithObtainText(),
                 "Bet it at the casino tables.\nSources:\nChests, events and the shop.");
    Item* speedUp = cache()->getItem(1100);
    EXPECT_STREQ(speedUp->getBriefText(), "Saves 5 Minutes.");
    EXPECT_EQ(speedUp->getCategory(), Item::kCategoryTime);
    EXPECT_STREQ(Item::getCategoryName(speedUp->getCategory()), "Rush");

    const char* const tabs[] = {"War", "Supply", "Build", "Rush", "Special", "Gem", "Chest"};
    for (int category = 0; category < 7; ++category)
        EXPECT_STREQ(Item::getCategoryName(category), tabs[category]);
    // Outside 0 to 6 the name is an empty string, not null, so the result can be used as a C
    // string without a check.
    for (int outside : {-1, 7, 1000}) EXPECT_STREQ(Item::getCategoryName(outside), "") << outside;

    // Loading again gives the same records.
    const std::string first = snapshot();
    // The load replaces the items, so the Item pointers taken above are not used after it. The
    // snapshot covers the constants and the built texts as well as the raw numbers.
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(snapshot(), first);
}

TEST_F(ItemCacheTest, TheChineseTexts)
{
    bundle.useLanguage(0);
    // The strings are loaded before the items, whose name_res_id and description_res_id refer to
    // them. The category name comes from the same texts: index 3 is "Rush" in English.
    ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_STREQ(cache()->getItem(100)->getName()->getCString(), "赌场筹码");
    EXPECT_STREQ(cache()->getItem(2001)->getDescription(), "部队攻击+5.0%。");
    EXPECT_STREQ(Item::getCategoryName(3), "加速");
}

TEST_F(ItemCacheTest, EachItemAttributeLeftOut)
{
    // Required ones fail the load and keep the item before; the brief is optional.
    const char* const required[] = {"id",
                                    "bg_image",
                                    "tag_image",
                                    "name_res_id",
                                    "description_res_id",
                                    "obtain_text_res_id",
                                    "type",
                                    "category",
                                    "param",
                                    "sub_param",
                                    "duration"};
    // Its type is gold while itemXml() has currency, so the type check below shows which item
    // survived. It also loads without a brief_res_id.
    const std::string first =
        "<item id=\"1\" bg_image=\"a\" tag_image=\"b\" name_res_id=\"x\" description_res_id=\"x\" "
        "obtain_text_res_id=\"\" type=\"gold\" category=\"chest\" param=\"1\" sub_param=\"0\" "
        "duration=\"0\"/>";
    // The incomplete item stands between two good ones. The load stops at it: the item before it
    // stays, and the complete copy after it is not loaded, which leaves a count of 1.
    for (const char* name : required) {
        SCOPED_TRACE(name);
        CapturedLog log;
        EXPECT_EQ(loadVariant("<items gem_merge_cost=\"2\" gem_level_max=\"5\">" + first +
                              withAttribute(itemXml(), name, nullptr) + itemXml() + "</items>"),
                  0);
        EXPECT_NE(log.take().find("Item failed to init"), std::string::npos);
        ASSERT_EQ(cache()->getItems()->count(), 1u);
        EXPECT_EQ(cache()->getItem(1)->getType(), Item::kTypeGold);
    }
    ASSERT_EQ(loadVariant("<items gem_merge_cost=\"2\" gem_level_max=\"5\">" +
                          withAttribute(itemXml(), "brief_res_id", nullptr) + "</items>"),
              1);
    Item* item = cache()->getItem(7);
    ASSERT_NE(item, nullptr);
    // With no brief, the text falls back to the description. The constants 2 and 5 differ from the
    // 3 and 3 of the sample, which proves that they were read from this document.
    EXPECT_STREQ(item->getBriefText(), "Bet it at the casino tables.");
    EXPECT_EQ(cache()->getGemMergeCost(), 2);
    EXPECT_EQ(cache()->getGemLevelMax(), 5);
}

TEST_F(ItemCacheTest, NamesAndNumbersThatDoNotFit)
{
    // The expected outcome of changing one attribute of itemXml(), whose own values read as param
    // 5, type 1 and category 0. An empty logged means that no message is checked, not that none is
    // written.
    struct Case
    {
        const char* attribute;
        const char* value;
        const char* logged;
        int64_t param;
        int type;
        int category;
    };
    const Case cases[] = {
        // An unknown type keeps -1 and its param is read as a number.
        {"type", "potion", "wrong item type:potion", 5, -1, 0},
        {"category", "food", "wrong item category:food", 5, 1, -1},
        {"category", "none", "", 5, 1, -1},
        {"param", "lots", "", 0, 1, 0},
        {"param", "99999999999999999999", "", 0, 1, 0},
    };
    // An unrecognised type or category gives -1 and the load still succeeds; the category "none"
    // reads as -1 too. A param that is no number becomes 0, and so does one too large for 64 bits,
    // which is not cut to the nearest limit.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + "=" + c.value);
        CapturedLog log;
        ASSERT_EQ(loadVariant("<items gem_merge_cost=\"2\" gem_level_max=\"5\">" +
                              withAttribute(itemXml(), c.attribute, c.value) + "</items>"),
                  1);
        const std::string logged = log.take();
        if (*c.logged != '\0') {
            EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
        }
        Item* item = cache()->getItem(7);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getParam(), c.param);
        EXPECT_EQ(item->getType(), c.type);
        EXPECT_EQ(item->getCategory(), c.category);
    }
    // A gem or effect item naming no effect type gets -1.
    std::string gem = withAttribute(itemXml(), "type", "gem");
    ASSERT_EQ(loadVariant("<items gem_merge_cost=\"2\" gem_level_max=\"5\">" +
                          withAttribute(gem, "param", "5") + "</items>"),
              1);
    EXPECT_EQ(cache()->getItem(7)->getParam(), -1);
}

TEST_F(ItemCacheTest, BrokenFilesKeepTheTableAndARootWithoutItsConstantsEmptiesIt)
{
    const std::string loaded = snapshot();
    const std::string cut = sample.substr(0, sample.size() / 2);
    // An empty file, a declaration without a root, a document cut in half and stray bytes all fail
    // before the table is touched. The snapshot must therefore stay the same, constants included.
    for (const std::string& xml : {std::string(), std::string("<?xml version=\"1.0\"?>"), cut,
                                   std::string("\xff\xfe garbage")}) {
        SCOPED_TRACE(xml.substr(0, 60));
        CapturedLog log;
        EXPECT_EQ(loadVariant(xml), 0);
        EXPECT_NE(log.take().find("Item failed to init"), std::string::npos);
        EXPECT_EQ(snapshot(), loaded);
    }

    // The old table goes before the root is read: a root without a constant leaves no items.
    for (const char* name : {"gem_merge_cost", "gem_level_max"}) {
        SCOPED_TRACE(name);
        // The sample is loaded again on each pass because the failed load of the pass before has
        // emptied the table.
        ASSERT_EQ(loadVariant(sample), 1);
        CapturedLog log;
        EXPECT_EQ(loadVariant(withAttribute(sample, name, nullptr)), 0);
        EXPECT_NE(log.take().find("Item failed to init"), std::string::npos);
        // A table emptied by a failed load is an array without items, unlike the null that
        // unload() leaves.
        ASSERT_NE(cache()->getItems(), nullptr);
        EXPECT_EQ(cache()->getItems()->count(), 0u);
        EXPECT_EQ(cache()->getItem(100), nullptr);
    }

    // Constants are read as they stand; the items load with them.
    struct Constants
    {
        const char* name;
        const char* value;
        int read;
    };
    // Zero and negative numbers pass through unchanged, and text that is no number reads as 0.
    for (const Constants& c : {Constants{"gem_merge_cost", "0", 0}, Constants{"gem_merge_cost", "-3", -3},
                               Constants{"gem_merge_cost", "three", 0}, Constants{"gem_level_max", "-1", -1}}) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        ASSERT_EQ(loadVariant(withAttribute(sample, c.name, c.value)), 1);
        EXPECT_EQ(std::string(c.name) == "gem_merge_cost" ? cache()->getGemMergeCost() : cache()->getGemLevelMax(),
                  c.read);
        const std::string items = snapshot();
        // The constants in front of the first '|' differ on purpose, so only the part from there
        // on is compared.
        EXPECT_EQ(items.substr(items.find('|')), loaded.substr(loaded.find('|')));
    }

    // Missing from both the writable folder and the bundle.
    ASSERT_EQ(loadVariant(sample), 1);
    std::remove(bundle.home.file("data/brennmar/items.xml").c_str());
    ScopedEnvironment noBundle("BRENNMAR_RESOURCES", bundle.home.file("nowhere/"));
    // The shared file utilities are dropped after the variable has changed, so that the object
    // created next cannot keep a path found under the old value.
    CCFileUtils::purgeFileUtils();
    bundle.useLanguage(2);
    EXPECT_EQ(cache()->load(), 0);
    EXPECT_EQ(snapshot(), loaded);
}

TEST_F(ItemCacheTest, DescriptionsAreFormattedOnlyWhenTheirConversionsFit)
{
    bundle.download(
        "stringsRes.xml",
        "<s><string name=\"gem_text\">+%.1f%% attack</string><string name=\"bad_gem\">%s and %n</string>"
        "<string name=\"craft_text\">%lld essence</string><string name=\"craft_int\">%d essence</string>"
        "<string name=\"plain\">100% sure</string><string name=\"troop\">%.1f left</string></s>");
    ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
    struct Case
    {
        const char* type;
        const char* param;
        const char* description;
        const char* shown;
    };
    const Case cases[] = {
        {"gem", "troop_attack", "gem_text", "+2.5% attack"},
        {"gem", "troop_attack", "bad_gem", "%s and %n"},
        {"gear_craft", "40", "craft_text", "40 essence"},
        // The conversion does not take a 64-bit number: shown as it stands.
        {"gear_craft", "40", "craft_int", "%d essence"},
        {"currency", "0", "plain", "100% sure"},
        {"troop_size", "0", "troop", "0.0 left"},
    };
    // A text is formatted when its conversion fits the number its item type supplies. A gem
    // supplies sub_param / 10 as a floating-point number, so 25 gives 2.5; gear_craft supplies
    // param as a 64-bit integer, which fits %lld but not %d. Other texts are shown raw, since
    // formatting "%s and %n" would read arguments that were never passed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        std::string xml = withAttribute(itemXml(), "type", c.type);
        xml = withAttribute(xml, "param", c.param);
        // All cases share this sub_param. The gem shows it as 2.5 while troop_size shows 0.0, so
        // the number in the troop text does not come from here.
        xml = withAttribute(xml, "sub_param", "25");
        xml = withAttribute(xml, "description_res_id", c.description);
        ASSERT_EQ(loadVariant("<items gem_merge_cost=\"2\" gem_level_max=\"5\">" + xml + "</items>"), 1);
        EXPECT_STREQ(cache()->getItem(7)->getDescription(), c.shown);
    }
}

TEST_F(ItemCacheTest, UnloadedAndEmptyTables)
{
    cache()->unload();
    EXPECT_EQ(cache()->getItems(), nullptr);
    EXPECT_EQ(cache()->getItem(100), nullptr);
    // A second unload() finds no table and must be harmless.
    cache()->unload();
    // An element with another name is skipped without an error, even though it has an id, so the
    // load succeeds with an empty array.
    ASSERT_EQ(loadVariant("<items gem_merge_cost=\"1\" gem_level_max=\"0\"><other id=\"1\"/></items>"), 1);
    EXPECT_EQ(cache()->getItems()->count(), 0u);
    EXPECT_EQ(cache()->getItem(1), nullptr);
}

TEST_F(ItemCacheTest, OwnedItemsHoldTheirItem)
{
    Item* chip = cache()->getItem(100);
    // The count is compared with its value before the ItemData exists, because the table already
    // holds references of its own.
    const unsigned int held = chip->retainCount();
    auto* owned = new ItemData(chip, 40);
    EXPECT_EQ(chip->retainCount(), held + 1);
    EXPECT_EQ(owned->getItem(), chip);
    EXPECT_EQ(owned->getCount(), 40);
    owned->setCount(0);
    EXPECT_EQ(owned->getCount(), 0);
    // It outlives the table that made it.
    ItemCache::purgeSharedItemCache();
    EXPECT_STREQ(owned->getItem()->getName()->getCString(), "Casino Chip");
    owned->release();

    // An object on the stack works here because nothing retains or releases it.
    PurchaseData bought;
    EXPECT_EQ(bought.getCount(), 0);
    bought.setCount(3);
    EXPECT_EQ(bought.getCount(), 3);
}

}  // namespace
