/*
 * Checks two static lookups of Player, from a property name to its numeric id and from an id to a
 * text key. The two directions are not mirror images: 800503 is found by "alliance_level" yet has
 * an empty key, while 801106 has the key "own" although that name is not found. A miss gives -1 in
 * the first direction and an empty string in the second.
 */
#include <gtest/gtest.h>

#include "framework/Profile.h"
#include "model/Player.h"

TEST(PlayerTest, PropertyNamesAndKeys)
{
    struct Named
    {
        const char* name;
        int id;
    };
    const Named names[] = {{"gold", 800000},          {"food", 800001},        {"silver", 800002},
                           {"ore", 800003},           {"militia", 800004},     {"energy", 800006},
                           {"troop_size", 800011},    {"gear_essence", 800012}, {"rune_essence", 800020},
                           {"prestige", 800021},      {"lair_attack_times", 800022}, {"honor", 800023},
                           {"exp", 800101},           {"alliance_loyalty", 800100}, {"real_money", 800500},
                           {"alliance_level", 800503}, {"player_level", 800504}};
    for (const Named& n : names) EXPECT_EQ(Player::getPropertyIdByName(n.name), n.id) << n.name;
    // The match is exact, so a capital letter or a trailing space misses. The last two are keys of
    // ids in the table below, but not names.
    for (const char* unknown : {"", "Gold", "gold ", "own", "total_income"})
        EXPECT_EQ(Player::getPropertyIdByName(unknown), -1) << unknown;

    struct Keyed
    {
        int id;
        const char* key;
    };
    // 800500 is not listed here because its key depends on the profile's language, which is set
    // further down.
    const Keyed keys[] = {{800000, "gold"},        {800023, "honor"},        {800100, "alliance_loyalty"},
                          {800101, "exp"},         {800504, "player_level"}, {800503, ""},
                          {800501, ""},            {800508, ""},             {-1, ""},
                          {123, ""},               {801001, "total_income"}, {801011, "title_bonus"},
                          {801106, "own"},         {801206, "ore"},          {801109, "nickname_bonus"},
                          {801110, ""},            {801210, ""},             {801310, "title_bonus"},
                          {801409, "troop_march_count"}, {801514, "troop_speed"}, {801515, ""}};
    for (const Keyed& k : keys) EXPECT_STREQ(Player::getPropertyKey(k.id), k.key) << k.id;

    Profile::sharedProfile()->setLanguage(0);
    EXPECT_STREQ(Player::getPropertyKey(800500), "rmb_currency");
    Profile::sharedProfile()->setLanguage(2);
    EXPECT_STREQ(Player::getPropertyKey(800500), "");
    // The language was set on a shared object, so purging it keeps language 2 from reaching tests
    // that run later in the same process.
    Profile::purgeSharedProfile();
}
