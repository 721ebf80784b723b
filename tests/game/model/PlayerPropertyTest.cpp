/*
 * Checks the properties a player offers by number: energy that grows with the clock, and the icon,
 * name, value and text of the others. The energy test sends updates through readPropertyUpdate and
 * moves the test clock; the second test fills a player through setters and runs tables of ids,
 * some of them without a name.
 */
#include <gtest/gtest.h>

#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "game/data/DataTestSupport.h"
#include "game/model/ModelTestSupport.h"
#include "model/Hero.h"

namespace {

// The sample constants: at most 50 energy, one point per 360000 ms.
class PlayerPropertyTest : public ModelTest
{
protected:
    PlayerPropertyTest()
    {
        GameData::sharedGameData()->load();
        StringResCache::sharedStringResCache()->load();
    }
    ~PlayerPropertyTest() override
    {
        StringResCache::purgeSharedStringResCache();
        GameData::purgeSharedGameData();
        Profile::purgeSharedProfile();
    }
    SampleBundle bundle;
};

TEST_F(PlayerPropertyTest, EnergyRestoresOnTheClockUpToTheMaximum)
{
    Player* player = installPlayer();
    // Five points, the last one 120000 ms ago: the next comes 240000 ms from now.
    MISocketBuffer* buffer = Wire().i32(800006).i32(5).i64(120000).buffer();
    ASSERT_EQ(player->readPropertyUpdate(buffer), 800006);
    buffer->release();
    EXPECT_EQ(player->getEnergy(), 5);
    // The 120000 ms already passed count: with 239999 more, the interval of 360000 is 1 ms short.
    advanceMillis(239999);
    EXPECT_EQ(player->getEnergy(), 5);
    advanceMillis(1);
    EXPECT_EQ(player->getEnergy(), 6);
    // A thousand more intervals would give 1006 points, so the result is held at 50.
    advanceMillis(360000LL * 1000);
    EXPECT_EQ(player->getEnergy(), 50);
    EXPECT_EQ(player->getPropertyValue(800006), 50);

    // Stored energy above the maximum stays, whatever the time.
    buffer = Wire().i32(800006).i32(60).i64(0).buffer();
    player->readPropertyUpdate(buffer);
    buffer->release();
    advanceMillis(360000LL * 10);
    EXPECT_EQ(player->getEnergy(), 60);
}

TEST_F(PlayerPropertyTest, IconsNamesAndTexts)
{
    struct Case
    {
        int32_t id;
        const char* icon;
        const char* name;
    };
    // An id without an icon or name, such as -1, still gives strings: tag_.png and an empty name,
    // not null.
    const Case cases[] = {
        {800000, "tag_gold.png", "Gold"}, {800001, "tag_food.png", "Food"}, {801206, "tag_ore.png", "Ore"},
        {801106, "tag_own.png", "Owned"}, {-1, "tag_.png", ""},           {800503, "tag_.png", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(Player::getPropertyIconName(c.id)->getCString(), c.icon) << c.id;
        EXPECT_STREQ(Player::getPropertyDisplayName(c.id)->getCString(), c.name) << c.id;
    }

    Player* player = installPlayer();
    player->setGold(25000);
    player->setAllianceLoyalty(1500000);
    Hero* hero = Hero::create();
    hero->setLevel(4);
    hero->setExp(1234);
    player->setHero(hero);
    // The player keeps its own reference, so this drops only the one from create(); the hero's
    // values are still read below.
    hero->release();
    struct Value
    {
        int32_t id;
        int64_t value;
        const char* text;
    };
    // Amounts are shortened from the thousands on, 1234 to 1.2K, and rates keep their sign and
    // unit even at 0.
    const Value values[] = {
        {800000, 25000, "25.0K"}, {800100, 1500000, "1.5M"}, {800101, 1234, "1.2K"},
        {800504, 4, "4"},         {800503, 0, "0"},          {-1, 0, "0"},
        {801001, 0, "+0/h"},      {801004, 0, "-0/h"},       {801501, 0, "+0.0%"},
    };
    for (const Value& v : values) {
        EXPECT_EQ(player->getPropertyValue(v.id), v.value) << v.id;
        EXPECT_STREQ(player->getPropertyValueText(v.id)->getCString(), v.text) << v.id;
    }
}

}  // namespace
