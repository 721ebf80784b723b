/*
 * Checks how gear, forging recipes, gems and runes are read and turned into values and text. XML
 * tables fill the shared caches; binary records become GearData or GearCraftData, which find their
 * gear, rune, gems or recipe in those caches by id, so the tables have to be loaded before a
 * record is read. Tests overwrite the sample's files with downloaded ones to see what a failed
 * load leaves behind: bad gear constants leave the earlier table standing, while a bad entry
 * leaves the new entries read before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/StringResCache.h"
#include "data/campaign/CampaignSkill.h"
#include "data/campaign/CampaignSkillCache.h"
#include "data/gear/Gear.h"
#include "data/gear/GearCache.h"
#include "data/gear/GearCraft.h"
#include "data/gear/GearCraftCache.h"
#include "data/gear/GearCraftData.h"
#include "data/gear/GearData.h"
#include "data/gear/GearEffect.h"
#include "data/gear/GearGemEmbedParam.h"
#include "data/items/ItemCache.h"
#include "engine.h"
#include "game/data/DataTestSupport.h"
#include "game/data/LogCount.h"
#include "game/data/WireWriter.h"

namespace {

class GearCacheTest : public testing::Test
{
protected:
    // Loads just the strings and skills that gear refers to. The gear table is left to the tests,
    // since some look at the cache before loading and others load a file of their own. A failed
    // assertion here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
        ASSERT_EQ(CampaignSkillCache::sharedCampaignSkillCache()->load(), 1);
    }

    void TearDown() override
    {
        GearCraftCache::purgeSharedGearCraftCache();
        GearCache::purgeSharedGearCache();
        ItemCache::purgeSharedItemCache();
        CampaignSkillCache::purgeSharedCampaignSkillCache();
        StringResCache::purgeSharedStringResCache();
        Profile::purgeSharedProfile();
        // Empties the autorelease pool and so lets go of the pieces made by piece(), which
        // therefore outlive the caches purged above.
        CCPoolManager::sharedPoolManager()->pop();
    }

    static GearCache* gears() { return GearCache::sharedGearCache(); }
    static GearCraftCache* crafts() { return GearCraftCache::sharedGearCraftCache(); }

    // Builds the opening tag alone; the caller appends the gear entries and the closing tag. The
    // hero level alias is fixed at 5.
    static std::string root(const char* gemMax, const char* qualityMax, const char* unlock,
                            const char* runeCosts)
    {
        return std::string("<gears gem_max=\"") + gemMax + "\" quality_max=\"" + qualityMax +
               "\" unlock_level=\"" + unlock + "\" use_hero_level_alias=\"5\" change_rune_costs=\"" +
               runeCosts + "\">";
    }

    // The downloaded file takes the place of the sample's, and the load runs on top of whatever
    // the cache already holds. Tests of failing files rely on that to see what survives.
    int loadGears(const std::string& xml)
    {
        bundle.download("gears.xml", xml);
        return gears()->load();
    }

    // A piece of the gear as the server sends it, with empty sockets.
    GearData* piece(int gearId, int quality, int runeId = -1, int equipped = 1)
    {
        // The order of the record is the piece's own id, one integer per socket, then gear id,
        // quality, rune id and the equipped value.
        WireWriter wire;
        wire.int32(500);
        // The number of sockets has to match gem_max of the table loaded now. With one too many or
        // too few, gear id, quality and the rest would be read from the wrong place.
        for (int socket = 0; socket < gears()->getGemMax(); ++socket) wire.int32(0);
        MISocketBuffer* buffer = wire.int32(gearId).int32(quality).int32(runeId).int32(equipped).buffer();
        auto* data = new GearData();
        EXPECT_TRUE(data->readFromBuffer(buffer));
        buffer->release();
        // Callers do not release the piece; it lives until TearDown pops the pool.
        data->autorelease();
        return data;
    }

    SampleBundle bundle;
};

TEST_F(GearCacheTest, TheSampleGear)
{
    // Before a load the lookups answer null and -1 instead of failing.
    EXPECT_EQ(gears()->getGear(1), nullptr);
    EXPECT_EQ(gears()->getChangeRuneCost(1), -1);
    ASSERT_EQ(gears()->load(), 1);
    EXPECT_EQ(gears()->getGemMax(), 3);
    EXPECT_EQ(gears()->getQualityMax(), 5);
    EXPECT_EQ(gears()->getUnlockLevels(), (std::vector<int32_t>{1, 3, 5, 7, 9, 11}));
    EXPECT_EQ(gears()->getUnlockLevel(5), 11);
    EXPECT_EQ(gears()->getUseHeroLevelAlias(), 5);
    ASSERT_EQ(gears()->getGears()->count(), 6u);
    // The sample numbers its gear from 1 and types count from 0, so gear 1 has type 0 and gear 6
    // has type 5.
    for (int type = 0; type < Gear::kTypeCount; ++type) {
        Gear* gear = gears()->getGear(type + 1);
        ASSERT_NE(gear, nullptr);
        EXPECT_EQ(gear->getType(), type);
        EXPECT_STREQ(Gear::typeToName(type), Gear::typeToName(gear->getType()));
        EXPECT_GE(gear->getGearEffects()->count(), 1u);
    }
    Gear* sword = gears()->getGear(1);
    EXPECT_STREQ(sword->getName()->getCString(), "Iron Sword");
    EXPECT_STREQ(sword->getImage()->getCString(), "gear_1.png");
    EXPECT_EQ(sword->getLevel(), 7);
    // Hero level alias 5: level 7 needs hero level 2, level 5 needs 1.
    EXPECT_EQ(sword->getRequiredHeroLevel(), 2);
    EXPECT_EQ(gears()->getGear(2)->getRequiredHeroLevel(), 1);
    // A type outside 0 to 5 gives an empty string, not null, so callers can print the result
    // unchecked.
    EXPECT_STREQ(Gear::typeToName(6), "");
    EXPECT_STREQ(Gear::typeToName(-1), "");

    // Rune change costs by tier; tiers the list lacks have none, never a read past it.
    const std::pair<int, int> costs[] = {{1, 100}, {2, 200}, {3, 400}, {0, -1}, {4, -1}, {-5, -1}};
    for (const auto& [tier, cost] : costs) EXPECT_EQ(gears()->getChangeRuneCost(tier), cost) << tier;
    // A gear asks by its own tier, and 400 is the cost of tier 3.
    EXPECT_EQ(gears()->getGear(5)->getChangeRuneCost(), 400);
    // Unlock levels are indexed by gear type, 0 to 5; the indexes on either side give 0.
    EXPECT_EQ(gears()->getUnlockLevel(-1), 0);
    EXPECT_EQ(gears()->getUnlockLevel(6), 0);
}

// A hero never passes the last level of the hero table: a piece that asks for more can never be
// worn. The first sword of the cheapest forge asked for level 7 of five.
TEST_F(GearCacheTest, EverySampleGearFitsAHeroOfTheTablesLevels)
{
    ASSERT_EQ(GameData::sharedGameData()->load(), 1);
    const int heroLevels = GameData::sharedGameData()->getHeroLevelCount();
    // The level count is already copied into a plain integer, so the game data can go before any
    // gear is loaded.
    GameData::purgeSharedGameData();
    ASSERT_GE(heroLevels, 1);
    ASSERT_EQ(gears()->load(), 1);
    // Without this an empty table would pass, as the loop would check nothing.
    ASSERT_GT(gears()->getGears()->count(), 0u);
    for (unsigned int i = 0; i < gears()->getGears()->count(); ++i) {
        auto* gear = static_cast<Gear*>(gears()->getGears()->objectAtIndex(i));
        SCOPED_TRACE(gear->getName()->getCString());
        EXPECT_GE(gear->getRequiredHeroLevel(), 1);
        EXPECT_LE(gear->getRequiredHeroLevel(), heroLevels);
    }
}

TEST_F(GearCacheTest, EffectValuesGrowWithQuality)
{
    ASSERT_EQ(gears()->load(), 1);
    // Troop attack of the sword runs from 100 to 400 over qualities 1..5.
    const std::pair<int, int> values[] = {{1, 100}, {2, 175}, {3, 250}, {4, 325},
                                          {5, 400}, {0, 100}, {9, 400}};
    for (const auto& [quality, value] : values)
        EXPECT_EQ(piece(1, quality)->getEffectValue(21), value) << quality;
    EXPECT_EQ(piece(1, 3)->getEffectValue(20), 70);
    // An effect type the gear does not have counts as 0.
    EXPECT_EQ(piece(1, 3)->getEffectValue(24), 0);

    GearData* sword = piece(1, 3, 6, 1);
    EXPECT_EQ(sword->getId(), 500);
    EXPECT_TRUE(sword->isEquipped());
    // The rune is the skill cache's own object, found by the id in the record.
    EXPECT_EQ(sword->getRune(), CampaignSkillCache::sharedCampaignSkillCache()->getCampaignSkill(6));
    // The frame number is the quality less one: quality 3 uses frame 2, quality 1 frame 0.
    EXPECT_EQ(sword->getQualityFrameImage(), "frame_quality_2.png");
    EXPECT_EQ(piece(1, 1)->getQualityFrameImage(), "frame_quality_0.png");
    // The bytes C2 A0 are a no-break space in UTF-8, which keeps the quality word and the name
    // from being split across lines.
    EXPECT_EQ(sword->getDisplayName(),
              "Rare\xC2\xA0"
              "Iron Sword");
    // Effect values are in tenths of a percent, so 250 is shown as 25.0%.
    EXPECT_EQ(sword->getEffectText(0), "Troop Attack:+25.0%");
    // The sword has two effects, at 0 and 1. Index 2 is the first past the end and gives empty
    // text, as a negative one does.
    EXPECT_EQ(sword->getEffectText(2), "");
    EXPECT_EQ(sword->getEffectText(-1), "");
    // A line break follows the last effect too.
    EXPECT_EQ(sword->getAllEffectsText(), "Troop Attack:+25.0%\nWarrior Attack:+7.0%\n");
    // An equipped value of 2 does not count as equipped, so the field is not a plain zero or
    // nonzero flag.
    EXPECT_FALSE(piece(1, 3, -1, 2)->isEquipped());

    // Falling values, and values near the limits, stay exact.
    ASSERT_EQ(
        loadGears(
            root("0", "3", "1,1,1,1,1,1", "1") +
            "<gear id=\"9\" name_res_id=\"x\" image=\"i\" type=\"ring\" level=\"1\" tier=\"1\">"
            "<gear_effect effect_type=\"troop_load\" param_min=\"300\" param_max=\"-301\"/>"
            "<gear_effect effect_type=\"troop_attack\" param_min=\"-2147483648\" param_max=\"2147483647\"/>"
            "</gear></gears>"),
        1);
    // With quality_max 3, quality 2 is half way: the span of -601 halves to -300.5, is cut toward
    // zero to -300, and 300 - 300 = 0. Rounding down would give -1.
    EXPECT_EQ(piece(9, 2)->getEffectValue(36), 0);
    EXPECT_EQ(piece(9, 3)->getEffectValue(36), -301);
    // The span here is 4294967295, more than 32 bits can hold with a sign, so the sum must be done
    // in a wider type. Half of it, cut to 2147483647, added to -2147483648 gives -1.
    EXPECT_EQ(piece(9, 2)->getEffectValue(21), -1);
    EXPECT_EQ(piece(9, 3)->getEffectValue(21), 2147483647);
}

TEST_F(GearCacheTest, PiecesOfUnknownGearOrRune)
{
    ASSERT_EQ(gears()->load(), 1);
    // Neither id is in its table. The record still reads successfully, and the piece is left with
    // null gear and rune, which the getters below must cope with.
    GearData* stray = piece(99, 3, 1234);
    EXPECT_EQ(stray->getGear(), nullptr);
    EXPECT_EQ(stray->getRune(), nullptr);
    EXPECT_EQ(stray->getEffectValue(21), 0);
    EXPECT_EQ(stray->getEffectText(0), "");
    EXPECT_EQ(stray->getAllEffectsText(), "");
    // The quality word and its no-break space stay even when there is no gear name to follow.
    EXPECT_EQ(stray->getDisplayName(), "Rare\xC2\xA0");

    // A record cut short is reported.
    MISocketBuffer* buffer = WireWriter().int32(1).int32(0).buffer();
    GearData cut;
    // With three sockets a whole record is eight integers; this one ends after the first socket.
    EXPECT_FALSE(cut.readFromBuffer(buffer));
    buffer->release();

    // Without a loaded gear table a piece keeps its effects' minimum, never divides by zero.
    GearData* sword = piece(1, 3);
    // The piece has to keep its gear alive by itself: the purge drops the table, and the next
    // gears() call makes a new, empty cache whose quality_max is 0.
    GearCache::purgeSharedGearCache();
    EXPECT_EQ(gears()->getQualityMax(), 0);
    EXPECT_EQ(sword->getEffectValue(21), 100);
}

TEST_F(GearCacheTest, BadConstantsKeepTheGearLoadedBefore)
{
    ASSERT_EQ(gears()->load(), 1);
    // This gear is valid and its id is not in the sample, so finding no gear 7 afterwards shows
    // that nothing under a bad root was taken over.
    const std::string gear =
        "<gear id=\"7\" name_res_id=\"x\" image=\"i\" type=\"ring\" level=\"1\" tier=\"1\"/></gears>";
    // The roots made by root() have one bad value each. The last two are written by hand: one
    // lacks use_hero_level_alias, the other is not well-formed XML.
    const std::string broken[] = {
        // A division by quality_max - 1.
        root("3", "1", "1,1,1,1,1,1", "1"),
        root("3", "0", "1,1,1,1,1,1", "1"),
        root("3", "-4", "1,1,1,1,1,1", "1"),
        root("-1", "5", "1,1,1,1,1,1", "1"),
        root("100000", "5", "1,1,1,1,1,1", "1"),
        // An unlock level per gear type.
        root("3", "5", "1,1,1,1,1", "1"),
        root("3", "5", "1,1,1,1,1,1", ("1" + std::string(20000, ',')).c_str()),
        "<gears gem_max=\"3\" quality_max=\"5\" unlock_level=\"1,1,1,1,1,1\" change_rune_costs=\"1\">",
        "<gears",
    };
    for (const std::string& head : broken) {
        CapturedLog log;
        EXPECT_EQ(loadGears(head + gear), 0) << head;
        EXPECT_NE(log.take().find("Gear failed to init"), std::string::npos) << head;
        // The constants and the list must both stay those of the sample, through all the failures
        // in a row. A mix of old and new would leave pieces computing with the wrong quality_max.
        EXPECT_EQ(gears()->getQualityMax(), 5) << head;
        EXPECT_EQ(gears()->getGears()->count(), 6u) << head;
        EXPECT_EQ(gears()->getGear(7), nullptr);
    }
}

TEST_F(GearCacheTest, AFailingGearEndsTheLoad)
{
    const std::string head = root("3", "5", "1,1,1,1,1,1", "1");
    // An unknown type name does not fail a gear. It is logged and the gear kept with type -1, as
    // the checks below show.
    const std::string good =
        "<gear id=\"1\" name_res_id=\"gear_name_1\" image=\"i\" type=\"shield\" level=\"1\" tier=\"1\"/>";
    // The first lacks its tier; the second is complete, but its effect lacks param_max, and a bad
    // effect fails the gear that holds it.
    const std::string failing[] = {
        "<gear id=\"2\" name_res_id=\"x\" image=\"i\" type=\"ring\" level=\"1\"/>",
        "<gear id=\"2\" name_res_id=\"x\" image=\"i\" type=\"ring\" level=\"1\" tier=\"1\">"
        "<gear_effect effect_type=\"troop_load\" param_min=\"1\"/></gear>",
    };
    for (const std::string& bad : failing) {
        CapturedLog log;
        // Gear 3 is valid but comes after the bad one, so it must not appear: reading stops at the
        // first failure.
        EXPECT_EQ(loadGears(head + good + bad +
                            "<gear id=\"3\" name_res_id=\"x\" image=\"i\" type=\"ring\" level=\"1\" "
                            "tier=\"1\"/></gears>"),
                  0);
        const std::string lines = log.take();
        EXPECT_NE(lines.find("wrong gear type:shield"), std::string::npos);
        // Two lines, one for the entry and one for the load as a whole, which logs the same text
        // for a bad root. The effect's own line says GearEffect and is not counted.
        EXPECT_EQ(countInLog(lines, "Gear failed to init"), 2) << lines;
        // Unlike bad constants, a bad entry does not bring the earlier table back: of the sample's
        // six and the new three, the one good gear before the failure remains.
        ASSERT_EQ(gears()->getGears()->count(), 1u);
        EXPECT_EQ(gears()->getGear(1)->getType(), -1);
        EXPECT_STREQ(gears()->getGear(1)->getName()->getCString(), "Iron Sword");
    }
    // The effect's own line names it.
    CapturedLog log;
    loadGears(head + failing[1] + "</gears>");
    EXPECT_NE(log.take().find("GearEffect failed to init"), std::string::npos);
}

TEST_F(GearCacheTest, TheSampleCrafts)
{
    ASSERT_EQ(crafts()->load(), 1);
    ASSERT_EQ(crafts()->getGearCrafts()->count(), 6u);
    for (int type = 0; type < Gear::kTypeCount; ++type) {
        GearCraft* craft = crafts()->getGearCraft(type + 1);
        ASSERT_NE(craft, nullptr);
        EXPECT_EQ(craft->getType(), type);
        // The two lists run side by side by quality, so they need the same length.
        EXPECT_EQ(craft->getQualityWeights().size(), craft->getQualityLevelUpGearEssenceCosts().size());
    }
    GearCraft* shards = crafts()->getGearCraft(1);
    EXPECT_STREQ(shards->getName()->getCString(), "Shards");
    EXPECT_STREQ(shards->getDescription()->getCString(), "Forges a piece of weapon gear.");
    EXPECT_STREQ(shards->getImage()->getCString(), "gear_craft_1.png");
    EXPECT_EQ(shards->getTier(), 1);
    EXPECT_EQ(shards->getForgeGearCraftCost(), 10);
    EXPECT_EQ(shards->getForgeSilverCost(), 1000);
    EXPECT_EQ(shards->getQualityLevelUpGearEssenceCosts(), (std::vector<int32_t>{0, 10, 20, 40, 80}));
    EXPECT_EQ(shards->getQualityWeights(), (std::vector<int32_t>{50, 30, 12, 6, 2}));
    EXPECT_EQ(shards->getGearEssenceMax(), 100);
    EXPECT_EQ(crafts()->getGearCraft(0), nullptr);

    // Two records of two integers follow each other in one buffer, (2, 14) and (404, 3). The
    // second read starts where the first stopped.
    MISocketBuffer* buffer = WireWriter().int32(2).int32(14).int32(404).int32(3).buffer();
    GearCraftData stock;
    EXPECT_TRUE(stock.readFromBuffer(buffer));
    EXPECT_EQ(stock.getGearCraft(), crafts()->getGearCraft(2));
    EXPECT_EQ(stock.getCount(), 14);
    GearCraftData unknown;
    EXPECT_TRUE(unknown.readFromBuffer(buffer));
    // An unknown craft id leaves a null craft but keeps the count, and the read still succeeds.
    EXPECT_EQ(unknown.getGearCraft(), nullptr);
    EXPECT_EQ(unknown.getCount(), 3);
    buffer->release();

    GearGemEmbedParam param(500, 2);
    EXPECT_EQ(param.getGearId(), 500);
    EXPECT_EQ(param.getGemIndex(), 2);
}

TEST_F(GearCacheTest, CraftsWithBadListsFailTheLoad)
{
    ASSERT_EQ(crafts()->load(), 1);
    auto craft = [](int id, const char* costs, const char* weights) {
        return "<gear_craft id=\"" + std::to_string(id) +
               "\" type=\"ring\" name_res_id=\"x\" image=\"i\" description_res_id=\"x\" tier=\"1\" "
               "forge_gear_craft_cost=\"1\" forge_silver_cost=\"1\" quality_level_up_gear_essence_costs=\"" +
               costs + "\" quality_weights=\"" + weights + "\" gear_essence_max=\"1\"/>";
    };
    // Lengths that differ fail in both directions: two costs with three weights, then three costs
    // with one weight.
    const std::pair<std::string, std::string> lists[] = {{"0,10", "50,30,20"}, {"0,10,20", "50"}};
    for (const auto& [costs, weights] : lists) {
        CapturedLog log;
        bundle.download("gear_crafts.xml",
                        "<c>" + craft(1, "0", "1") + craft(2, costs.c_str(), weights.c_str()) + "</c>");
        EXPECT_EQ(crafts()->load(), 0);
        EXPECT_EQ(countInLog(log.take(), "GearCraft failed to init"), 2);
        // Craft 1 is valid and comes before the bad one, so it alone replaces the sample's six.
        EXPECT_EQ(crafts()->getGearCrafts()->count(), 1u);
    }
    // A file that cannot be parsed leaves the list as it was, here the one craft from the last
    // pass of the loop.
    bundle.download("gear_crafts.xml", "not xml");
    EXPECT_EQ(crafts()->load(), 0);
    EXPECT_EQ(crafts()->getGearCrafts()->count(), 1u);
}

TEST_F(GearCacheTest, ASilverCostBeyondThirtyTwoBitsIsKeptWhole)
{
    bundle.download("gear_crafts.xml",
                    "<c><gear_craft id=\"1\" type=\"weapon\" name_res_id=\"x\" image=\"i\" description_res_id=\"x\" "
                    "tier=\"1\" forge_gear_craft_cost=\"10\" forge_silver_cost=\"5000000000\" "
                    "quality_level_up_gear_essence_costs=\"0\" quality_weights=\"1\" gear_essence_max=\"1\"/></c>");
    ASSERT_EQ(crafts()->load(), 1);
    ASSERT_NE(crafts()->getGearCraft(1), nullptr);
    // Cut to 32 bits the cost would come out as 705032704, so it has to stay 64-bit from the XML
    // to the getter.
    EXPECT_EQ(crafts()->getGearCraft(1)->getForgeSilverCost(), 5000000000LL);
}

TEST_F(GearCacheTest, GemsInTheSockets)
{
    // Gems are looked up by id in the item table, so it must be loaded or the sockets would all
    // stay empty.
    ASSERT_EQ(ItemCache::sharedItemCache()->load(), 1);
    ASSERT_EQ(gears()->load(), 1);
    // A new piece takes its socket count from the loaded gear table before any record is read, so
    // the table has to be loaded before the piece is made.
    EXPECT_EQ(GearData().getGems().size(), 3u);
    // Gems 2000 and 2001 raise troop attack (21) by 25 and 50; ids the item table lacks, 0 and -1
    // among them, leave their sockets empty.
    struct Case
    {
        std::vector<int32_t> gems;
        int attack;
        std::vector<bool> filled;
    };
    // Gem values add up, also for equal gems: 25 + 50 and 3 * 25 both give 75. Gem 2100 fills its
    // socket but adds nothing to troop attack.
    const Case cases[] = {
        {{2000, 0, 2001}, 75, {true, false, true}},
        {{2000, 2000, 2000}, 75, {true, true, true}},
        {{-1, 777, 2100}, 0, {false, false, true}},
        {{0, 0, 0}, 0, {false, false, false}},
    };
    for (const Case& c : cases) {
        WireWriter wire;
        wire.int32(500);
        for (int32_t gem : c.gems) wire.int32(gem);
        MISocketBuffer* buffer = wire.int32(1).int32(3).int32(-1).int32(0).buffer();
        GearData piece;
        EXPECT_TRUE(piece.readFromBuffer(buffer));
        buffer->release();
        EXPECT_EQ(piece.getGear(), gears()->getGear(1));
        EXPECT_EQ(piece.getGemEffectValue(21), c.attack);
        EXPECT_EQ(piece.getGemEffectValue(24), 0);
        // Stops the test on a wrong size, since the loop below indexes the gems by the expected
        // count.
        ASSERT_EQ(piece.getGems().size(), c.filled.size());
        for (size_t i = 0; i < c.filled.size(); ++i)
            EXPECT_EQ(piece.getGems()[i] != nullptr, c.filled[i]) << i;
    }

    // Whatever gem_max is, a piece reads that many sockets and releases exactly the gems it holds.
    for (const char* gemMax : {"0", "1", "5"}) {
        ASSERT_EQ(loadGears(root(gemMax, "5", "1,1,1,1,1,1", "1") +
                            "<gear id=\"1\" name_res_id=\"x\" image=\"i\" type=\"ring\" level=\"1\" "
                            "tier=\"1\"/></gears>"),
                  1);
        const int sockets = gears()->getGemMax();
        WireWriter wire;
        wire.int32(9);
        for (int i = 0; i < sockets; ++i) wire.int32(2002);
        MISocketBuffer* buffer = wire.int32(1).int32(2).int32(-1).int32(1).buffer();
        auto* piece = new GearData();
        EXPECT_EQ(piece->getGems().size(), static_cast<size_t>(sockets));
        EXPECT_TRUE(piece->readFromBuffer(buffer));
        // Gem 2002 gives 100 per socket: 0, 100 and 500 for the three tables.
        EXPECT_EQ(piece->getGemEffectValue(21), 100 * sockets) << gemMax;
        EXPECT_TRUE(piece->isEquipped());
        // Nothing left over shows that exactly 5 + gem_max integers were read.
        EXPECT_EQ(buffer->getRemaining(), 0);
        buffer->release();
        // Released inside the loop, so the piece is gone before the next load changes gem_max.
        piece->release();
    }
}

}  // namespace
