/*
 * Checks how the shop is built from shop.xml: groups are stored by a numeric type, each with its
 * own offers, and then take on the offers of the groups they attach. Tests write small shop files
 * into the bundle, load them and compare the offer ids a group lists. The item table comes from
 * the base fixture and has to be there first, since an offer finds its item by id. The last test
 * reads gem merchant offers from wire bytes instead, without loading the shop.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/items/GemShopItemData.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "data/items/ShopItem.h"
#include "engine.h"
#include "framework/net/MISocketBuffer.h"
#include "game/data/ItemTestSupport.h"
#include "game/model/ModelTestSupport.h"

namespace {

class ShopTest : public SampleItemsTest
{
protected:
    // The shop goes first because its offers refer to items, and the base fixture does its own
    // cleanup afterwards.
    void TearDown() override
    {
        Shop::purgeSharedShop();
        SampleItemsTest::TearDown();
    }

    static Shop* shop() { return Shop::sharedShop(); }

    // Replaces the bundle's shop file and returns what load returns: 1 on success, 0 on failure.
    // The shop of an earlier load is still there when this one starts.
    int loadVariant(const std::string& xml)
    {
        bundle.download("shop.xml", xml);
        return shop()->load();
    }

    // The offer ids a group lists, in order; "none" when there is no such group.
    static std::string offers(int type)
    {
        ShopGroup* group = shop()->getShopGroup(type);
        if (group == nullptr) return "none";
        std::string s;
        CCArray* items = group->getShopItems();
        for (unsigned int i = 0; i < items->count(); ++i)
            s +=
                (i > 0 ? "," : "") + std::to_string(static_cast<ShopItem*>(items->objectAtIndex(i))->getId());
        return s;
    }

    // A fingerprint of every group the types can name.
    static std::string snapshot()
    {
        // The range covers -1 for unknown names, 0, 4 to 36 and the tabs up to 107; types without
        // a group are left out. Widen it when a higher type is added, or changes there go
        // unnoticed.
        std::string s;
        for (int type = -1; type <= 107; ++type) {
            ShopGroup* group = shop()->getShopGroup(type);
            if (group == nullptr) continue;
            s += std::to_string(type) + ":" + std::to_string(group->getCurrency()) + ":" +
                 std::to_string(group->getAttachedTypes()->count()) + ":" + offers(type) + "|";
        }
        return s;
    }

    // Type and attached names are written as given, so a test can pass unknown names, empty
    // entries or repeated ones.
    static std::string group(const char* type, const char* attached, const std::string& items = "")
    {
        return std::string("<shop_group type=\"") + type + "\" currency=\"gold\" attached_type=\"" +
               attached + "\">" + items + "</shop_group>";
    }

    // The default item 100 is in the sample item table, so an offer made with the defaults
    // resolves to a real item.
    static std::string offer(int id, int itemId = 100, int amount = 1)
    {
        return "<shop_item id=\"" + std::to_string(id) + "\" price=\"10\" item_id=\"" +
               std::to_string(itemId) +
               "\" requirement_status=\"\" requirement_factor=\"0\" purchase_limit_per_day=\"-1\" amount=\"" +
               std::to_string(amount) + "\"/>";
    }
};

TEST_F(ShopTest, TheSampleShop)
{
    ASSERT_EQ(shop()->load(), 1);
    // A group of every type.
    const char* const names[] = {"real_money_2_gold",
                                 "gold_2_casino_chip",
                                 "gold_2_cheating_poker",
                                 "gold_2_gold_hammer",
                                 "gold_2_book_of_war",
                                 "gold_2_dagger",
                                 "gold_2_shackle",
                                 "gold_2_time",
                                 "gold_2_random_teleport",
                                 "gold_2_specified_teleport",
                                 "gold_2_effect_peace",
                                 "gold_2_exp",
                                 "gold_2_effect_upkeep",
                                 "gold_2_effect_resource_gather",
                                 "gold_2_effect_production_ore",
                                 "gold_2_effect_production_food",
                                 "gold_2_effect_production_silver",
                                 "gold_2_effect_troop_attack",
                                 "gold_2_effect_troop_defence",
                                 "gold_2_troop_move_time",
                                 "gold_2_troop_return",
                                 "gold_2_militia",
                                 "gold_2_war_of_horn",
                                 "gold_2_effect_troop_size",
                                 "gold_2_effect_anti_scout",
                                 "gold_2_food",
                                 "gold_2_ore",
                                 "gold_2_silver",
                                 "gold_2_energy",
                                 "gold_2_auto_run_ticket",
                                 "gold_2_troop_size",
                                 "gold_2_campaign_level_reset",
                                 "gold_2_chest",
                                 "gold_2_gear_essence",
                                 "alliance",
                                 "build",
                                 "chest",
                                 "resource",
                                 "war",
                                 "special",
                                 "time",
                                 "gem"};
    // The types are collected in the order of names, so the comparison below also pins each name
    // to its number.
    std::vector<int> types;
    for (const char* name : names) {
        const int type = Shop::shopGroupTypeFromName(name);
        types.push_back(type);
        ShopGroup* group = shop()->getShopGroup(type);
        ASSERT_NE(group, nullptr) << name;
        EXPECT_EQ(group->getType(), type);
        // Every offer sells an item the table holds.
        for (unsigned int i = 0; i < group->getShopItems()->count(); ++i)
            EXPECT_NE(static_cast<ShopItem*>(group->getShopItems()->objectAtIndex(i))->getItem(), nullptr)
                << name;
    }
    // The numbers have gaps: 0 stands alone, 4 to 36 follow, and the tabs take 100 to 107. That
    // makes 1 + 33 + 8 = 42 types, one for each name above.
    std::vector<int> expected = {0};
    for (int type = 4; type <= 36; ++type) expected.push_back(type);
    for (int type = 100; type <= 107; ++type) expected.push_back(type);
    EXPECT_EQ(types, expected);

    // Currencies are kept as numeric ids, and groups of one shop may differ in theirs.
    EXPECT_EQ(shop()->getShopGroup(0)->getCurrency(), 800500);
    EXPECT_EQ(shop()->getShopGroup(4)->getCurrency(), 800000);
    ShopGroup* alliance = shop()->getShopGroup(Shop::kGroupAlliance);
    EXPECT_EQ(alliance->getCurrency(), 800100);
    auto* guarded = static_cast<ShopItem*>(alliance->getShopItems()->objectAtIndex(1));
    EXPECT_EQ(guarded->getRequirementStatus(), 800503);
    EXPECT_EQ(guarded->getRequirementFactor(), 2);
    auto* chips = static_cast<ShopItem*>(shop()->getShopGroup(4)->getShopItems()->objectAtIndex(0));
    EXPECT_EQ(chips->getRequirementStatus(), -1);
    EXPECT_EQ(chips->getPurchaseLimitPerDay(), -1);
    EXPECT_EQ(chips->getPrice(), 10);
    // An amount above one is added to the item's name as "x100"; a single piece, as in the line
    // below, shows the name alone.
    EXPECT_STREQ(chips->getDisplayName(), "Casino Chip x100");
    EXPECT_STREQ(
        static_cast<ShopItem*>(shop()->getShopGroup(5)->getShopItems()->objectAtIndex(0))->getDisplayName(),
        "Cheating Card");

    // The tabs list their own offers, then those of the groups they attach.
    EXPECT_EQ(offers(Shop::kGroupResource), "46,47,30,31,32");
    // The time tab has no offers of its own, so it lists just what group 10 has.
    EXPECT_EQ(offers(Shop::kGroupTime), offers(10));
    // Attaching shares the offer objects and does not copy them, so a change to an offer shows in
    // both groups.
    EXPECT_EQ(shop()->getShopGroup(Shop::kGroupTime)->getShopItems()->objectAtIndex(0),
              shop()->getShopGroup(10)->getShopItems()->objectAtIndex(0));

    const char* const tabs[] = {"Build", "Chest", "Supply", "War", "Special", "Rush", "Gem"};
    // The tab names start at type 101, so type 103 reads index 2, "Supply".
    for (int type = 101; type <= 107; ++type)
        EXPECT_STREQ(shop()->getShopGroup(type)->getTabName(), tabs[type - 101]);
    // Groups that are not tabs, and the alliance group, give an empty name rather than null.
    EXPECT_STREQ(shop()->getShopGroup(0)->getTabName(), "");
    EXPECT_STREQ(alliance->getTabName(), "");

    const std::string first = snapshot();
    ASSERT_EQ(shop()->load(), 1);
    // A second load must start from empty groups; if offers were attached on top of the old ones,
    // the lists would grow.
    EXPECT_EQ(snapshot(), first);
}

TEST_F(ShopTest, GroupsThatSellAGood)
{
    // Pairs of an item id and the type of the group that sells it, with -1 where no group does.
    // The mapping is fixed in code, so this test loads no shop, and ids inside the 800000 range
    // can still be without a seller, such as 800005.
    const int sellers[][2] = {{100, 4},     {200, 5},     {500, 6},     {600, 7},     {700, 8},
                              {800, 9},     {1050, 12},   {3000, 25},   {3700, 34},   {3800, 32},
                              {800000, 0},  {800001, 28}, {800002, 30}, {800003, 29}, {800004, 24},
                              {800006, 31}, {800011, 33}, {800012, 36}, {800005, -1}, {1000, -1},
                              {0, -1},      {-1, -1},     {800500, -1}};
    for (const auto& seller : sellers) EXPECT_EQ(Shop::shopGroupTypeForId(seller[0]), seller[1]) << seller[0];
    CapturedLog log;
    // An unknown name gives -1 and is logged. It does not fall back to 0, which is a real group.
    EXPECT_EQ(Shop::shopGroupTypeFromName("gold_2_diamonds"), -1);
    EXPECT_NE(log.take().find("wrong shop group type:gold_2_diamonds"), std::string::npos);
}

TEST_F(ShopTest, Attachments)
{
    struct Case
    {
        std::string groups;
        int type;
        const char* listed;
    };
    const std::string build = group("build", "", offer(1) + offer(2));
    const std::string chest = group("chest", "", offer(3));
    // Attached offers follow the group's own, in the order the attached names are written and not
    // the order of the groups in the file: "chest,build" gives 9,3,1,2. Empty entries between
    // commas are skipped. For a group attached to itself twice, the list grows from 9 to 9,9 and
    // then to 9,9,9,9, because each turn copies the length it finds at its start. With chained
    // groups the order in the file decides: war placed after chest sees build's offers, placed
    // before it does not.
    const Case cases[] = {
        {group("war", "build,chest", offer(9)) + build + chest, 104, "9,1,2,3"},
        {group("war", "chest,build", offer(9)) + build + chest, 104, "9,3,1,2"},
        {group("war", "", offer(9)) + build + chest, 104, "9"},
        {group("war", ",build,,", offer(9)) + build, 104, "9,1,2"},
        // Attached types without a stored group are skipped.
        {group("war", "gem,gold_2_nothing", offer(9)) + build, 104, "9"},
        // A group attached to itself appends the offers it has at that moment, and stops.
        {group("war", "war,war", offer(9)), 104, "9,9,9,9"},
        // The attached group's list as it stands when its turn comes: chest has not taken build's yet.
        {group("war", "chest") + group("chest", "build", offer(3)) + build, 104, "3"},
        {group("war", "chest") + group("chest", "build", offer(3)) + build, 102, "3,1,2"},
        {build + group("chest", "build", offer(3)) + group("war", "chest"), 104, "3,1,2"},
        // A later group of the same type replaces the earlier one.
        {group("gem", "", offer(1)) + group("gem", "", offer(5)), 107, "5"},
        // An unknown type is stored under -1, where an unknown attached name finds it.
        {group("potions", "", offer(4)) + group("war", "elixirs"), -1, "4"},
        {group("potions", "", offer(4)) + group("war", "elixirs"), 104, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups);
        // The unknown element at the end is passed over and does not fail the load.
        ASSERT_EQ(loadVariant("<shop>" + c.groups + "<other/></shop>"), 1);
        EXPECT_EQ(offers(c.type), c.listed);
    }
}

TEST_F(ShopTest, BrokenGroupsOffersAndFiles)
{
    ASSERT_EQ(shop()->load(), 1);
    // The state to compare with after each failed load below.
    const std::string loaded = snapshot();
    const std::string sample = SampleBundle::sampleFile("shop.xml");
    // An empty file, a declaration without a root, the first third of the sample, and a tag that
    // is never closed.
    for (const std::string& bad :
         {std::string(), std::string("<?xml version=\"1.0\"?>"), sample.substr(0, sample.size() / 3),
          std::string("<shop><shop_group type=\"build\"")}) {
        SCOPED_TRACE(bad.substr(0, 40));
        CapturedLog log;
        EXPECT_EQ(loadVariant(bad), 0);
        EXPECT_NE(log.take().find("shop failed to init"), std::string::npos);
        // The shop loaded before stays complete, so a damaged file does not leave the player with
        // an empty shop.
        EXPECT_EQ(snapshot(), loaded);
    }

    // A group lacking an attribute ends the load: the groups before stay, without attachments.
    for (const char* name : {"type", "currency", "attached_type"}) {
        SCOPED_TRACE(name);
        CapturedLog log;
        // The broken group stands third of four. War names build as attached, and build was read,
        // so a missing merge can only come from the load ending early.
        EXPECT_EQ(loadVariant("<shop>" + group("war", "build", offer(9)) + group("build", "", offer(1)) +
                              withAttribute(group("chest", "", offer(3)), name, nullptr) +
                              group("gem", "", offer(4)) + "</shop>"),
                  0);
        EXPECT_NE(log.take().find("shop failed to init"), std::string::npos);
        // Offers are attached only after the last group has been read. The load ended before that,
        // so war lists its own 9 and not 9,1.
        EXPECT_EQ(offers(104), "9");
        EXPECT_EQ(offers(101), "1");
        // Neither the broken group nor the complete one after it is stored.
        EXPECT_EQ(offers(102), "none");
        EXPECT_EQ(offers(107), "none");
    }

    // An offer lacking an attribute is kept with what it has; one of an unknown item has none.
    const char* const offerAttributes[] = {
        "id",    "price", "item_id", "requirement_status", "requirement_factor", "purchase_limit_per_day",
        "amount"};
    for (const char* name : offerAttributes) {
        SCOPED_TRACE(name);
        CapturedLog log;
        // A faulty offer is logged but does not end the load, unlike a faulty group, so the result
        // is still 1.
        ASSERT_EQ(loadVariant("<shop>" + group("war", "", withAttribute(offer(9, 500, 3), name, nullptr)) +
                              "</shop>"),
                  1);
        EXPECT_NE(log.take().find("shop failed to init"), std::string::npos);
        EXPECT_EQ(shop()->getShopGroup(104)->getShopItems()->count(), 1u);
    }
    ASSERT_EQ(loadVariant("<shop>" + group("war", "", offer(9, 4242, 3) + offer(10, 500, 1)) + "</shop>"), 1);
    // The unknown item does not remove its offer, so the offer keeps index 0 and the next one
    // stays at index 1.
    auto* unknown = static_cast<ShopItem*>(shop()->getShopGroup(104)->getShopItems()->objectAtIndex(0));
    // Callers have to expect a null item here; the display name is empty, not null.
    EXPECT_EQ(unknown->getItem(), nullptr);
    EXPECT_STREQ(unknown->getDisplayName(), "");
    auto* hammer = static_cast<ShopItem*>(shop()->getShopGroup(104)->getShopItems()->objectAtIndex(1));
    // Amount 1 adds no suffix to the name.
    EXPECT_STREQ(hammer->getDisplayName(), "Gold Hammer");

    shop()->unload();
    EXPECT_EQ(shop()->getShopGroup(104), nullptr);
}

TEST_F(ShopTest, GemMerchantOffersFromTheWire)
{
    // The fields that vary between records; id, currency and price are the same in each.
    struct Case
    {
        int32_t purchased;
        int32_t discount;
        int32_t itemId;
        bool taken;
        const char* tag;
    };
    // Only 1 counts as purchased; 2, 0 and -1 do not. The discount goes into the image name as it
    // is, so 30 gives tag_sale_off_30.png and even 0 has a tag, while 100 gives no tag at all.
    const Case cases[] = {
        {1, 30, 2000, true, "tag_sale_off_30.png"},
        {2, 100, 2001, false, nullptr},
        {0, 75, 4242, false, "tag_sale_off_75.png"},
        {-1, 0, 2000, false, "tag_sale_off_0.png"},
    };
    // One object reads all the records in turn, so a value left over from the record before would
    // show: the first is purchased and the second is not.
    auto* offer = new GemShopItemData();
    EXPECT_EQ(offer->getId(), -1);
    EXPECT_EQ(offer->getCurrency(), -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemId);
        // The reading order is id, purchased, discount, currency, price and item id. The price
        // takes eight bytes and the others four, so a field read at the wrong width would shift
        // the ones after it.
        MISocketBuffer* buffer = Wire()
                                     .i32(17)
                                     .i32(c.purchased)
                                     .i32(c.discount)
                                     .i32(800000)
                                     .i64(5000000000)
                                     .i32(c.itemId)
                                     .buffer();
        EXPECT_TRUE(offer->readFromBuffer(buffer));
        buffer->release();
        EXPECT_EQ(offer->getId(), 17);
        EXPECT_EQ(offer->getPurchased(), c.taken);
        EXPECT_EQ(offer->getDiscountPercent(), c.discount);
        EXPECT_EQ(offer->getCurrency(), 800000);
        // 5000000000 does not fit in 32 bits, so a price cut down to an int would fail here.
        EXPECT_EQ(offer->getPrice(), 5000000000);
        // The item is the table's own object, looked up by id.
        EXPECT_EQ(offer->getItem(), ItemCache::sharedItemCache()->getItem(c.itemId));
        if (c.tag == nullptr) {
            EXPECT_EQ(offer->getSaleTagImage(), nullptr);
        } else {
            EXPECT_STREQ(offer->getSaleTagImage(), c.tag);
        }
    }
    // A record cut short is reported.
    MISocketBuffer* cut = Wire().i32(17).i32(1).buffer();
    // The bytes end after the purchased field, so the read has to fail at the discount.
    EXPECT_FALSE(offer->readFromBuffer(cut));
    cut->release();
    offer->release();
}

}  // namespace
