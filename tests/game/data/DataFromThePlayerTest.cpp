/*
 * Checks values that the data caches compute from the current player instead of only reading from
 * a file. The player's charged gold decides the VIP level, the level grants an effect, and the
 * effect changes a price or an item text. Each test installs a player and a one-level VIP table,
 * then reads the same value again after changing one of them. The results have to follow at once,
 * without reloading the game data or the items.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/GameData.h"
#include "data/StringResCache.h"
#include "data/VIPCache.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "game/data/ItemTestSupport.h"
#include "model/Player.h"
#include "support/PlayerHero.h"

namespace {

// Constants and item texts that depend on the current player's effects, which here come from a
// VIP level: level 1 from 100 gold grants the effect under test.
class DataFromThePlayerTest : public SampleItemsTest
{
protected:
    // The player goes first, then the tables its effects come from, and the base fixture cleans up
    // last.
    void TearDown() override
    {
        Player::setSharedPlayer(nullptr);
        VIPCache::purgeSharedVIPCache();
        GameData::purgeSharedGameData();
        SampleItemsTest::TearDown();
    }

    // Replaces the whole VIP table, so an effect granted by an earlier call is gone. A failed
    // assertion leaves only this helper; the calling test goes on.
    void grantAtFirstLevel(const char* effect, int value)
    {
        bundle.download("vips.xml",
                        std::string("<vips><vip level=\"1\" gold_charged=\"100\"><effect type=\"") + effect +
                            "\" param=\"" + std::to_string(value) + "\" sub_param=\"0\"/></vip></vips>");
        ASSERT_EQ(VIPCache::sharedVIPCache()->load(), 1);
    }

    // The returned pointer is borrowed: after the release() the shared slot is what keeps the
    // player alive, so installing another one may end its life.
    static Player* installPlayer(int goldCharged)
    {
        Player* player = Player::create();
        player->setGoldCharged(goldCharged);
        Player::setSharedPlayer(player);
        giveHero(player);
        player->release();
        return player;
    }
};

TEST_F(DataFromThePlayerTest, FoundingAnAllianceIsFreeWithTheEffect)
{
    ASSERT_EQ(GameData::sharedGameData()->load(), 1);
    grantAtFirstLevel("create_alliance_for_free", 1);
    struct Case
    {
        int goldCharged;
        int cost;
    };
    // The level begins at exactly 100 gold, so 99 still pays the full 50 and 100 pays nothing.
    const Case cases[] = {{0, 50}, {99, 50}, {100, 0}, {5000, 0}};
    for (const Case& c : cases) {
        installPlayer(c.goldCharged);
        EXPECT_EQ(GameData::sharedGameData()->getAllianceCreateCost(), c.cost) << c.goldCharged;
    }
    // Any other effect leaves the price.
    grantAtFirstLevel("troop_attack", 100);
    // The player from the last case, with 5000 gold, is still installed. The level is therefore
    // still reached and only the kind of effect differs.
    EXPECT_EQ(GameData::sharedGameData()->getAllianceCreateCost(), 50);
}

TEST_F(DataFromThePlayerTest, TroopSizeItemsShowTheUpgradesLeft)
{
    bundle.download("stringsRes.xml", "<s><string name=\"left\">%.1f%% left</string></s>");
    ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
    bundle.download(
        "items.xml",
        "<items gem_merge_cost=\"3\" gem_level_max=\"3\"><item id=\"1800\" bg_image=\"b\" tag_image=\"t\" "
        "name_res_id=\"n\" description_res_id=\"left\" obtain_text_res_id=\"\" type=\"troop_size\" "
        "category=\"war\" param=\"0\" sub_param=\"0\" duration=\"0\"/></items>");
    ASSERT_EQ(ItemCache::sharedItemCache()->load(), 1);
    Item* banner = ItemCache::sharedItemCache()->getItem(1800);
    ASSERT_NE(banner, nullptr);
    // Has enough gold for level 1, but no effect has been granted yet, so the first text shows
    // 0.0%.
    Player* player = installPlayer(100);
    EXPECT_STREQ(banner->getDescription(), "0.0% left");

    grantAtFirstLevel("troop_size_upgrade_chance", 500);
    // The effect is counted in tenths of a percent: 500 becomes 50.0.
    EXPECT_STREQ(banner->getDescription(), "50.0% left");
    player->setTroopSizeUpgrades(125);
    // Upgrades already used are subtracted in the same unit: (500 - 125) / 10 = 37.5.
    EXPECT_STREQ(banner->getDescription(), "37.5% left");
    player->setGoldCharged(0);
    // Without the gold the level and its 500 are lost, but the used upgrades remain: (0 - 125) /
    // 10 = -12.5. The result is not clamped at zero.
    EXPECT_STREQ(banner->getDescription(), "-12.5% left");
}

}  // namespace
