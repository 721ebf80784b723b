/*
 * Checks the effect texts that depend on the current player or on the troop table. The same table
 * of values is formatted for a player without bonuses and then for one with a base troop size and
 * used upgrades. Both the troop table and a shared player must be in place before formatting, and
 * teardown removes them again.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/Effect.h"
#include "data/troops/TroopCache.h"
#include "game/data/ItemTestSupport.h"
#include "model/Player.h"
#include "support/PlayerHero.h"

namespace {

// The value texts that read the current player and the troop table.
class EffectValueTextTest : public SampleItemsTest
{
protected:
    void SetUp() override
    {
        SampleItemsTest::SetUp();
        ASSERT_EQ(TroopCache::sharedTroopCache()->load(), 1);
    }

    void TearDown() override
    {
        Player::setSharedPlayer(nullptr);
        TroopCache::purgeSharedTroopCache();
        SampleItemsTest::TearDown();
    }

    static void installPlayer(int baseTroopSize, int upgrades)
    {
        Player* player = Player::create();
        player->setBaseTroopSize(baseTroopSize);
        player->setTroopSizeUpgrades(upgrades);
        Player::setSharedPlayer(player);
        giveHero(player);
        // This drops only the reference from create; the player stays installed as the shared one.
        player->release();
    }
};

TEST_F(EffectValueTextTest, TroopSizesUpgradeChancesAndUnlockedTroops)
{
    struct Case
    {
        int type;
        int value;
        const char* fresh;
        // Type 0 adds the base size: 200 + 1000 reads "+1.2K" and -1500 + 1000 reads "-500". Type
        // 45 takes off a tenth of a percent per upgrade: 50.0 - 12.0 is 38.0. At INT32_MIN the
        // subtraction stops at the limit instead of wrapping, so both columns agree.
        const char* withPlayer;
    };
    // A fresh player, then one of base troop size 1000 with 120 upgrades used.
    const Case cases[] = {
        {0, 200, "+200", "+1.2K"},
        {0, 0, "0", "+1.0K"},
        {0, -1000, "-1.0K", "0"},
        {0, -1500, "-1.5K", "-500"},
        {45, 500, "50.0%", "38.0%"},
        {45, 0, "0.0%", "-12.0%"},
        {45, INT32_MIN, "-214748368.0%", "-214748368.0%"},
        {46, 2, "Knight", "Knight"},
        {46, 999, "", ""},
        {46, -1, "", ""},
    };
    installPlayer(0, 0);
    for (const Case& c : cases)
        EXPECT_STREQ(Effect::formatValue(c.type, c.value), c.fresh) << c.type << " " << c.value;
    installPlayer(1000, 120);
    for (const Case& c : cases)
        EXPECT_STREQ(Effect::formatValue(c.type, c.value), c.withPlayer) << c.type << " " << c.value;

    Effect unlock;
    ASSERT_TRUE(unlock.initWithXml(element("<effect type=\"troop_unlock\" param=\"2\" sub_param=\"0\"/>")));
    EXPECT_STREQ(unlock.getValueText(), "Knight");
    // Without an argument the value is left blank; passing the effect itself fills it in.
    EXPECT_STREQ(unlock.getNameAndValueText(), "Troop Unlock:");
    EXPECT_STREQ(unlock.getNameAndValueText(&unlock), "Troop Unlock:Knight");
    // Without a value the troop size line keeps its fixed text.
    Effect size;
    ASSERT_TRUE(size.initWithXml(element("<effect type=\"troop_size\" param=\"9\" sub_param=\"0\"/>")));
    EXPECT_STREQ(size.getNameAndValueText(), "March:+0");
    // 9 + 1000 is 1009, shortened to "1.0K".
    EXPECT_STREQ(size.getNameAndValueText(&size), "March:+1.0K");
}

}  // namespace
