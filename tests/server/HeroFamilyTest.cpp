/*
 * Tests learning and resetting hero skills and renaming the player, by sending requests to a
 * started server and reading the client's Player after the reply. Each test registers one player,
 * edits its stored record through changePlayer and logs in again through again(), which yields the
 * Player to use from then on. Table rows build on each other, so points, gold and rename counts
 * carry over from row to row. The record sent at login holds no skills, so a test that looks at
 * earlier ones has to call askSkills() first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoredPlayerTest.h"
#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/heroes/HeroSkillData.h"
#include "model/Hero.h"
#include "protocol/account/ProtocolHeroSkillLevelUp.h"
#include "protocol/account/ProtocolHeroSkillReset.h"
#include "protocol/account/ProtocolPlayerChangeNickname.h"
#include "protocol/account/ProtocolQueryPlayerStatus.h"

namespace {

int32_t learnedLevel(Player* player, int32_t skill)
{
    // Reads the client's copy, so -1 can also mean that the skills were not asked for since the
    // login.
    HeroSkillData* learned = player->getHero()->getSkillData(skill);
    return learned != nullptr ? learned->getLevel() : -1;
}

class HeroFamilyTest : public StoredPlayerTest
{
protected:
    Player* registered()
    {
        start();
        Player* player = logIn(channelRegister("hero"));
        // A function that returns a value cannot use ASSERT, so callers must check the pointer
        // themselves.
        EXPECT_NE(player, nullptr);
        return player;
    }
    Player* again()
    {
        return logIn(channelLogin("hero"));
    }

    int32_t learn(int32_t skill)
    {
        auto* request = new ProtocolHeroSkillLevelUp(skill);
        EXPECT_TRUE(exchange(request, Wire().i32(40012).i32(skill)));
        const int32_t error = errorOf(request);
        request->release();
        return error;
    }
    int32_t reset()
    {
        auto* request = new ProtocolHeroSkillReset();
        EXPECT_TRUE(exchange(request, Wire().i32(40013)));
        const int32_t error = errorOf(request);
        request->release();
        return error;
    }
    int32_t askSkills()
    {
        // Kind 2 asks for the skills; the reply fills the hero's skill list on the client.
        auto* request = new ProtocolQueryPlayerStatus(2);
        EXPECT_TRUE(exchange(request, Wire().i32(40008).i32(2)));
        const int32_t error = errorOf(request);
        request->release();
        return error;
    }
};

TEST_F(HeroFamilyTest, SkillsAreLearnedByPointsInTheTreesOrderAndKept)
{
    ASSERT_FALSE(data.failed);
    Player* player = registered();
    ASSERT_NE(player, nullptr);
    // A new hero has its first level's point and no skill.
    EXPECT_EQ(player->getHero()->getLevel(), 1);
    EXPECT_EQ(player->getHero()->getSkillPoints(), 1);
    const int64_t id = player->getPlayerId();
    // Six points are what the table needs: five bring skill 1 to level 5 and one pays for skill 3.
    // None is left for skill 2, which is open, so its refusal is about points alone.
    changePlayer(id, [](ServerPlayer& p) { p.hero.skillPoints = 6; });
    player = again();
    ASSERT_NE(player, nullptr);

    // Skill 3 opens once skill 1 is at 5; skill 1 and 2 are open from the start.
    struct Case
    {
        const char* name;
        int32_t skill;
        int32_t error;
        int32_t points;  // after it
        int32_t level;   // of the skill after it; -1 unlearned
    };
    const std::vector<Case> cases = {
        {"an unknown skill", 99, 20004, 6, -1},
        {"a skill still locked", 3, 20014, 6, -1},
        {"an open skill", 1, 0, 5, 1},
        {"its second level", 1, 0, 4, 2},
        {"its third level", 1, 0, 3, 3},
        {"its fourth level", 1, 0, 2, 4},
        {"its fifth level", 1, 0, 1, 5},
        {"the skill it unlocks", 3, 0, 0, 1},
        {"without a point left", 2, 20013, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused step must leave both the points and the skill as they were, which the two
        // checks below cover for every row.
        EXPECT_EQ(learn(c.skill), c.error);
        EXPECT_EQ(player->getHero()->getSkillPoints(), c.points);
        EXPECT_EQ(learnedLevel(player, c.skill), c.level);
    }

    // A skill at its top level is refused as such; the skills are kept and told on request.
    changePlayer(id, [](ServerPlayer& p) {
        p.hero.skills[2] = 10;
        // Points are in hand, so the refusal of skill 2 at level 10 cannot be for want of them.
        p.hero.skillPoints = 2;
    });
    player = again();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getHero()->getSkills()->count(), 0u) << "the record carries no skills";
    EXPECT_EQ(askSkills(), 0);
    EXPECT_EQ(player->getHero()->getSkillPoints(), 2);
    EXPECT_EQ(player->getHero()->getSkills()->count(), 3u);
    EXPECT_EQ(learnedLevel(player, 1), 5);
    EXPECT_EQ(learnedLevel(player, 3), 1);
    EXPECT_EQ(learn(2), 20011);
    EXPECT_EQ(learnedLevel(player, 2), 10);
    EXPECT_EQ(player->getHero()->getSkillPoints(), 2);

    // Kind 1 answers with no religion; another kind is refused.
    auto* religion = new ProtocolQueryPlayerStatus(1);
    EXPECT_TRUE(exchange(religion, Wire().i32(40008).i32(1)));
    EXPECT_EQ(errorOf(religion), 0);
    EXPECT_EQ(religion->getReligions()->count(), 0u);
    religion->release();
    // The reply is an optional; an empty one is unequal to the bytes, so a missing answer fails
    // here too.
    EXPECT_EQ(client->exchange(Wire().i32(40008).i32(7).bytes()), Wire().i32(0).i32(1).i32(20004).bytes());
}

TEST_F(HeroFamilyTest, AResetGivesEveryPointBackForTheDatasPriceAtTheHerosLevel)
{
    ASSERT_FALSE(data.failed);
    Player* player = registered();
    ASSERT_NE(player, nullptr);
    const int64_t id = player->getPlayerId();
    // At level 2 a reset costs 50 gold; the player holds 100.
    changePlayer(id, [](ServerPlayer& p) {
        p.hero.level = 2;
        // A reset gives back one point for each level learned: 5 and 3 with the 1 unspent make the
        // 9 in the table.
        p.hero.skills = {{1, 5}, {2, 3}};
        p.hero.skillPoints = 1;
    });
    player = again();
    ASSERT_NE(player, nullptr);
    // Loads the skills into the client, so that a count of 0 after the reset shows they were
    // cleared and not just absent.
    ASSERT_EQ(askSkills(), 0);

    struct Case
    {
        const char* name;
        int32_t learnFirst;  // a skill learned before the reset; 0 for none
        int32_t error;
        int32_t gold;  // after it
        int32_t points;
        unsigned learned;
    };
    // Gold runs from 100 to 50 to 0. The last row learns skill 1 for one of the 9 points and
    // cannot pay, so it ends with 8 points and the skill kept.
    const std::vector<Case> cases = {
        {"every point back", 0, 0, 50, 9, 0},
        {"nothing learned", 0, 20004, 50, 9, 0},
        {"the last gold", 1, 0, 0, 9, 0},
        {"gold short", 1, 20013, 0, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.learnFirst != 0) {
            ASSERT_EQ(learn(c.learnFirst), 0);
        }
        player->setGold(-1);  // the replies must tell the gold
        EXPECT_EQ(reset(), c.error);
        // This refusal does not tell the gold, so the expected figure is put back by hand. A wrong
        // charge would still surface in the next row, which needs the remaining 50.
        if (c.error == 20004) player->setGold(c.gold);
        EXPECT_EQ(player->getGold(), c.gold);
        EXPECT_EQ(player->getHero()->getSkillPoints(), c.points);
        EXPECT_EQ(player->getHero()->getSkills()->count(), c.learned);
    }

    // A level the price list does not reach is never charged a guess.
    changePlayer(id, [](ServerPlayer& p) {
        p.hero.level = 9;
        p.gold = 1000;
    });
    player = again();
    ASSERT_NE(player, nullptr);
    // The same code is given when nothing is learned, but skill 1 is still held from the table's
    // last row, as the final count of 1 confirms, so the level is the cause.
    EXPECT_EQ(reset(), 20004);
    // Reading the gold after a restart checks the stored value and not one left in the client.
    stop();
    start();
    player = again();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getGold(), 1000);
    ASSERT_EQ(askSkills(), 0);
    EXPECT_EQ(player->getHero()->getSkills()->count(), 1u);
}

TEST_F(HeroFamilyTest, ARenameIsCheckedKeptAsTypedAndFreeOnlyTheFirstTime)
{
    ASSERT_FALSE(data.failed);
    Player* player = registered();
    ASSERT_NE(player, nullptr);
    const int64_t id = player->getPlayerId();
    // Copied into a string, since the Player that owns the name is replaced by the next login.
    const std::string first = player->getName()->getCString();
    changePlayer(id, [](ServerPlayer& p) { p.gold = 500; });
    player = again();
    ASSERT_NE(player, nullptr);

    // Names run to 12 characters (UTF-8, not bytes); a rename after the first costs 200 gold.
    struct Case
    {
        const char* name;
        int64_t target;
        std::string nickname;
        int32_t error;
        std::string shown;  // the player's name after it
        int32_t gold;
        // Counts accepted renames, and decides the price: at 0 the rename is free, after that it
        // costs 200, so 500 gold goes to 300 and then 100, too little for another.
        int32_t renames;
    };
    // The long name is written as two adjacent literals because a hex escape runs on through every
    // hex digit, and the b of the next part would be taken into it. In the broken name, \xc3 opens
    // a two-byte character that the bracket cannot complete.
    const std::vector<Case> cases = {
        {"empty", id, "", 20004, first, 500, 0},
        {"13 characters", id, "abcdefghijklm", 20004, first, 500, 0},
        {"a control character", id, "ab\tc", 20004, first, 500, 0},
        {"broken UTF-8", id, "ab\xc3(", 20004, first, 500, 0},
        {"the first, free, 12 characters in 15 bytes", id, "\xc3\x86r\xc3\xb8sk\xc3\xb8" "bing12", 0,
         "\xc3\x86r\xc3\xb8sk\xc3\xb8" "bing12", 500, 1},
        {"a format, kept as typed", id, "%s%n%x", 0, "%s%n%x", 300, 2},
        {"a player it does not hold", id + 1000, "Nobody", 20009, "%s%n%x", 300, 2},
        {"the next, paid", id, "Brann", 0, "Brann", 100, 3},
        {"gold short", id, "Brannor", 20013, "Brann", 100, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value no row expects, so a correct figure afterwards must have come from the reply.
        player->setGold(-1);
        auto* rename = new ProtocolPlayerChangeNickname(player, CCString::create(c.nickname));
        // The target id goes into the bytes, while the request object is built on the logged-in
        // player in every row.
        EXPECT_TRUE(exchange(rename, Wire().i32(40009).i64(c.target).str(c.nickname)));
        EXPECT_EQ(errorOf(rename), c.error);
        rename->release();
        // These two refusals do not carry the gold; the one for short gold does, so it is left to
        // the reply.
        if (c.error == 20004 || c.error == 20009) player->setGold(c.gold);
        EXPECT_EQ(player->getName()->getCString(), c.shown);
        EXPECT_EQ(player->getGold(), c.gold);
        EXPECT_EQ(player->getRenameCount(), c.renames);
    }

    stop();
    start();
    player = again();
    ASSERT_NE(player, nullptr);
    // Both sides are C strings, so EXPECT_STREQ is needed to compare the text and not the
    // pointers.
    EXPECT_STREQ(player->getName()->getCString(), "Brann");
    EXPECT_EQ(player->getRenameCount(), 3);
    EXPECT_EQ(player->getGold(), 100);
}

}  // namespace
