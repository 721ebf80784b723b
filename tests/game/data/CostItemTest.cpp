/*
 * Checks costs paid in items, created through the general Cost factory from an XML element. The
 * factory picks the class from the type attribute, and the resulting cost looks up its item in the
 * loaded item table and keeps a reference to it.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/Cost.h"
#include "data/CostItem.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "game/data/ItemTestSupport.h"

using CostItemTest = SampleItemsTest;

TEST_F(CostItemTest, AnItemCostHoldsItsItem)
{
    Item* hammer = ItemCache::sharedItemCache()->getItem(500);
    ASSERT_NE(hammer, nullptr);
    // The table already holds references to the item, so the test measures the change against this
    // count instead of expecting a fixed number.
    const unsigned int held = hammer->retainCount();
    Cost* cost = Cost::createWithXml(element("<cost type=\"item\" item_id=\"500\" amount=\"3\"/>"));
    ASSERT_NE(cost, nullptr);
    // The caller owns the single reference and has to release the cost itself.
    EXPECT_EQ(cost->retainCount(), 1u);
    EXPECT_EQ(cost->getType(), 2);
    EXPECT_EQ(cost->getId(), 500);
    EXPECT_EQ(cost->getAmount(), 3);
    auto* itemCost = dynamic_cast<CostItem*>(cost);
    ASSERT_NE(itemCost, nullptr);
    EXPECT_EQ(itemCost->getItem(), hammer);
    EXPECT_EQ(hammer->retainCount(), held + 1);
    // Amounts are stored as given; a negative one is not clamped to zero.
    itemCost->setItemAmount(-2);
    EXPECT_EQ(cost->getAmount(), -2);

    // The item outlives a new load and the table itself while the cost holds it.
    ASSERT_EQ(ItemCache::sharedItemCache()->load(), 1);
    ItemCache::purgeSharedItemCache();
    EXPECT_STREQ(itemCost->getItem()->getName()->getCString(), "Gold Hammer");
    cost->release();
}

TEST_F(CostItemTest, UnknownItemsAndMissingAttributes)
{
    struct Known
    {
        const char* xml;
        int id;
    };
    // An id the table lacks keeps the cost without an item; a number that does not parse is 0.
    const Known kept[] = {{"<cost type=\"item\" item_id=\"4242\" amount=\"1\"/>", 4242},
                          {"<cost type=\"item\" item_id=\"gold\" amount=\"1\"/>", 0}};
    // The id is kept as parsed, so "gold" gives 0 and 4242 stays 4242. Both are logged as unknown,
    // and getItem() has to be checked for null before use.
    for (const Known& k : kept) {
        CapturedLog log;
        Cost* cost = Cost::createWithXml(element(k.xml));
        ASSERT_NE(cost, nullptr) << k.xml;
        EXPECT_EQ(cost->getId(), k.id);
        EXPECT_EQ(static_cast<CostItem*>(cost)->getItem(), nullptr);
        EXPECT_NE(log.take().find("unknown item in cost"), std::string::npos);
        cost->release();
    }
    // A missing attribute is stricter than an unknown id: no cost is created at all, so there is
    // nothing to release here.
    for (const char* xml : {"<cost type=\"item\" amount=\"1\"/>", "<cost type=\"item\" item_id=\"500\"/>"}) {
        CapturedLog log;
        EXPECT_EQ(Cost::createWithXml(element(xml)), nullptr) << xml;
        EXPECT_NE(log.take().find("CostItem failed to init"), std::string::npos) << xml;
    }
}
