/*
 * Exercises the skill table of the campaign, from the XML it is loaded from to the records a fight
 * builds on it. Each test loads either the sample file or a small variant written in place of it,
 * then reads the records back by id. Texts come from the string table, so that table has to be
 * loaded before the skills. The later tests decode fight records from a byte buffer, and those
 * look up their skill in the same shared cache, so its state at the moment of reading decides what
 * they find.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/StringResCache.h"
#include "data/campaign/CampaignEnemySkill.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "data/campaign/CampaignSkill.h"
#include "data/campaign/CampaignSkillCache.h"
#include "data/campaign/CampaignSkillData.h"
#include "engine.h"
#include "game/data/DataTestSupport.h"
#include "game/data/LogCount.h"
#include "game/data/WireWriter.h"

namespace {

// The caches are process-wide singletons, so this fixture sets them up and tears them down around
// every test. The test bodies load the skill table themselves, which lets them also look at the
// state before a load.
class CampaignSkillCacheTest : public testing::Test
{
protected:
    // Skills name their texts by string id, so without this table the expected names and
    // descriptions could not be found. A failed assertion here also keeps the test body from
    // running.
    void SetUp() override { ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1); }

    // Purging gives the next test an unloaded cache, which TheSampleSkills relies on when it
    // expects null before load(). The pool is popped last so that objects autoreleased during the
    // test and the purges are released too.
    void TearDown() override
    {
        CampaignSkillCache::purgeSharedCampaignSkillCache();
        StringResCache::purgeSharedStringResCache();
        Profile::purgeSharedProfile();
        CCPoolManager::sharedPoolManager()->pop();
    }

    static CampaignSkillCache* cache() { return CampaignSkillCache::sharedCampaignSkillCache(); }

    // Puts the records inside the root element, so an empty string still makes a well-formed file
    // with no skills. The file stays in place for later loads in the same test. Returns what
    // load() returns, 1 for success and 0 for failure.
    int loadVariant(const std::string& records)
    {
        bundle.download("campaign_skill.xml", "<campaign_skills>" + records + "</campaign_skills>");
        return cache()->load();
    }

    // Here format is the id of a string resource, not the format text itself. Values go into the
    // XML unescaped, so it must not contain quotes or markup characters.
    static std::string skill(int id, int param, int chance, int showParam, int showChance, const char* format)
    {
        return "<campaign_skill id=\"" + std::to_string(id) +
               "\" name_res_id=\"campaign_skill_name_6\" image=\"a.png\"" + " description_res_id=\"" +
               format + "\" param=\"" + std::to_string(param) + "\" chance=\"" + std::to_string(chance) +
               "\" show_param=\"" + std::to_string(showParam) + "\" show_chance=\"" +
               std::to_string(showChance) + "\"/>";
    }

    // The thumbnail is empty but present on purpose: a record that lacks the attribute altogether
    // ends the load, as FailedLoadsKeepWhatTheyCan shows.
    static std::string enemySkill(int id, int param, int chance, int showParam, int showChance,
                                  const char* format)
    {
        return "<campaign_enemy_skill id=\"" + std::to_string(id) + "\" name_res_id=\"enemy_skill_name_0\"" +
               " image=\"e.png\" thumbnail=\"\" description_res_id=\"" + format + "\" param=\"" +
               std::to_string(param) + "\" chance=\"" + std::to_string(chance) + "\" show_param=\"" +
               std::to_string(showParam) + "\" show_chance=\"" + std::to_string(showChance) + "\"/>";
    }

    // Built before SetUp() and destroyed after TearDown(), so the files are there for as long as a
    // cache may read them.
    SampleBundle bundle;
};

// Copies the numbers out so that a whole list can be compared at once, order included. The list
// must not be null and must hold only CCInteger objects, as the cast is unchecked.
std::vector<int> ids(CCArray* integers)
{
    std::vector<int> values;
    for (unsigned int i = 0; i < integers->count(); ++i)
        values.push_back(static_cast<CCInteger*>(integers->objectAtIndex(i))->getValue());
    return values;
}

TEST_F(CampaignSkillCacheTest, TheSampleSkills)
{
    // Before the first load the list is null rather than empty, and a lookup by id gives null
    // instead of failing.
    EXPECT_EQ(cache()->getCampaignSkills(), nullptr);
    EXPECT_EQ(cache()->getCampaignSkill(6), nullptr);
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(cache()->getCampaignSkills()->count(), 22u);
    EXPECT_EQ(cache()->getCampaignEnemySkills()->count(), 23u);
    // Every skill id the fight gives rules to is there.
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 20, 21})
        EXPECT_NE(cache()->getCampaignSkill(id), nullptr) << id;
    // The two kinds have separate id ranges that overlap: 6 is a campaign skill and also an enemy
    // skill, so an id means something only together with its kind.
    for (int id : {0, 1, 3, 5, 6, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19, 21, 22})
        EXPECT_NE(cache()->getCampaignEnemySkill(id), nullptr) << id;

    CampaignSkill* followThrough = cache()->getCampaignSkill(6);
    ASSERT_NE(followThrough, nullptr);
    EXPECT_STREQ(followThrough->getName()->getCString(), "Follow Through");
    EXPECT_STREQ(followThrough->getImage()->getCString(), "campaign_skill_6.png");
    // The raw param is in tenths of a percent for this skill: 1200 is shown as 120% in the
    // description below.
    EXPECT_EQ(followThrough->getParam(), 1200);
    EXPECT_EQ(followThrough->getDescription(), "30% chance of a free strike at 120% morale.");
    CampaignEnemySkill* countdown = cache()->getCampaignEnemySkill(3);
    ASSERT_NE(countdown, nullptr);
    EXPECT_STREQ(countdown->getThumbnail()->getCString(), "skill_thumb_3.png");
    EXPECT_EQ(countdown->getDescription(), "Strikes every 3 turns.");
    // An empty thumbnail attribute gives an empty string, not null, so callers can read it without
    // a check.
    EXPECT_STREQ(cache()->getCampaignEnemySkill(2)->getThumbnail()->getCString(), "");
    EXPECT_EQ(cache()->getCampaignSkill(99), nullptr);
    EXPECT_EQ(cache()->getCampaignEnemySkill(-1), nullptr);

    // The order matters in this comparison: the ids are expected in ascending order, and only some
    // of the 22 skills are in the list.
    EXPECT_EQ(ids(CampaignSkillCache::createSkillIdList()), (std::vector<int>{4, 6, 7, 8, 14, 20, 21}));
}

// When both values are shown, the chance fills the first placeholder and the param the second.
// Whether the param is divided by ten depends on the skill id, which is why the same format and
// numbers are loaded under different ids.
TEST_F(CampaignSkillCacheTest, DescriptionsFillTheShownValues)
{
    // campaign_skill_desc_6: "%d%% chance of a free strike at %d%% morale."; _14: "Gain %d mana on
    // each new floor."; _3: "%d%% chance to stop an enemy rising again."
    ASSERT_EQ(
        loadVariant(skill(1, 155, 30, 1, 1, "campaign_skill_desc_6") +
                    skill(8, 155, 30, 1, 1, "campaign_skill_desc_6") +
                    skill(14, 3, 0, 1, 0, "campaign_skill_desc_14") +
                    skill(13, 3, 0, 1, 0, "campaign_skill_desc_14") +
                    skill(15, -155, 0, 1, 0, "campaign_skill_desc_14") +
                    skill(3, 0, 50, 0, 1, "campaign_skill_desc_3") +
                    skill(2, 0, 50, 0, 0, "campaign_skill_desc_3") +
                    skill(4, 0, 50, 1, 0, "campaign_skill_desc_6") + skill(5, 0, 50, 0, 1, "no_such_key") +
                    skill(6, 155, 30, 1, 2, "campaign_skill_desc_14") +
                    skill(7, 155, 30, 2, 1, "campaign_skill_desc_3") +
                    enemySkill(10, 155, 30, 1, 2, "campaign_skill_desc_14") +
                    enemySkill(17, 40, 25, 0, 0, "campaign_skill_desc_3") +
                    enemySkill(3, 4, 0, 0, 0, "campaign_skill_desc_14") +
                    enemySkill(8, 155, 30, 1, 1, "campaign_skill_desc_6") +
                    enemySkill(9, 155, 30, 0, 1, "campaign_skill_desc_6")),
        1);
    // Pairs an id from the file above with the exact description expected for it.
    struct Case
    {
        int id;
        const char* text;
    };
    // Ids 1 and 8 have the same param 155, but 1 shows 155 / 10 = 15 and 8 shows it whole.
    // Likewise 14 shows 3 while 13 shows 3 / 10 = 0. Id 15 shows -155 as -15, so the division
    // drops the fraction towards zero instead of rounding down. Id 5 names a string that does not
    // exist and gets an empty text.
    const Case skills[] = {
        {1, "30% chance of a free strike at 15% morale."},
        {8, "30% chance of a free strike at 155% morale."},
        {14, "Gain 3 mana on each new floor."},
        {13, "Gain 0 mana on each new floor."},
        {15, "Gain -15 mana on each new floor."},
        {3, "50% chance to stop an enemy rising again."},
        // No value shown: the format as it stands.
        {2, "%d%% chance to stop an enemy rising again."},
        // A format asking for more values than the flags pass is shown unfilled, never read past.
        {4, "%d%% chance of a free strike at %d%% morale."},
        {5, ""},
        // A show flag other than 0 or 1 makes a pair that shows no value.
        {6, "Gain %d mana on each new floor."},
        {7, "%d%% chance to stop an enemy rising again."},
    };
    for (const Case& c : skills) EXPECT_EQ(cache()->getCampaignSkill(c.id)->getDescription(), c.text) << c.id;
    // Enemy skills have their own rules by id. Skill 17 shows its chance 25 and skill 3 its param
    // 4 although both show flags are 0. Skill 8 divides here, 155 to 15, while the campaign skill
    // with the same id does not. Skill 9 passes one value to a format that wants two, so the
    // format stays unfilled.
    const Case enemySkills[] = {
        {17, "25% chance to stop an enemy rising again."},
        {3, "Gain 4 mana on each new floor."},
        {8, "30% chance of a free strike at 15% morale."},
        {9, "%d%% chance of a free strike at %d%% morale."},
        {10, "Gain %d mana on each new floor."},
    };
    for (const Case& c : enemySkills)
        EXPECT_EQ(cache()->getCampaignEnemySkill(c.id)->getDescription(), c.text) << c.id;
}

// Separates two kinds of failure: a file that cannot be parsed leaves the loaded table alone,
// while one that parses but holds a bad record has already replaced it.
TEST_F(CampaignSkillCacheTest, FailedLoadsKeepWhatTheyCan)
{
    ASSERT_EQ(cache()->load(), 1);
    CCArray* first = cache()->getCampaignSkills();
    // The count is copied now because the next load releases the earlier records, so the array
    // must not be read through the old pointer afterwards.
    const unsigned int skills = first->count();
    // Loading again gives fresh records of the same content.
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(cache()->getCampaignSkills()->count(), skills);
    EXPECT_STREQ(cache()->getCampaignSkill(6)->getName()->getCString(), "Follow Through");

    // Not XML, or empty: nothing changes.
    for (const char* bytes : {"<campaign_skills><campaign_skill", "", "<?xml version=\"1.0\"?>"}) {
        // The three files are one cut off inside a tag, one with no bytes, and one with a
        // declaration but no root element.
        bundle.download("campaign_skill.xml", bytes);
        // Declared inside the loop so that each file is checked against its own log lines only.
        CapturedLog log;
        EXPECT_EQ(cache()->load(), 0) << bytes;
        EXPECT_NE(log.take().find("CampaignSkill failed to init"), std::string::npos);
        EXPECT_EQ(cache()->getCampaignSkills()->count(), skills);
    }

    // A record lacking an attribute ends the load; the records of both kinds before it stay.
    const std::string broken =
        "<campaign_enemy_skill id=\"7\" name_res_id=\"x\" image=\"e.png\" "
        "description_res_id=\"x\" param=\"1\" chance=\"1\" show_param=\"0\" show_chance=\"0\"/>";
    CapturedLog log;
    // The file holds skill 1, enemy skill 2, the broken enemy skill 7 without a thumbnail, then
    // skill 3. Loading stops at 7, so one record of each kind remains and 3 is not reached,
    // although it is well formed.
    EXPECT_EQ(loadVariant(skill(1, 0, 0, 0, 0, "x") + enemySkill(2, 0, 0, 0, 0, "x") + broken +
                          skill(3, 0, 0, 0, 0, "x")),
              0);
    const std::string lines = log.take();
    EXPECT_EQ(countInLog(lines, "CampaignSkill failed to init"), 2)
        << lines;
    // One record, not 22: the sample table loaded earlier is gone even though this load returned
    // 0.
    EXPECT_EQ(cache()->getCampaignSkills()->count(), 1u);
    EXPECT_EQ(cache()->getCampaignEnemySkills()->count(), 1u);
    EXPECT_EQ(cache()->getCampaignEnemySkill(7), nullptr);
    EXPECT_EQ(cache()->getCampaignSkill(3), nullptr);
}

// A fight record is three 32-bit numbers: the skill id and two values. Reading turns the id into a
// pointer to the cached skill, so the table has to be loaded first.
TEST_F(CampaignSkillCacheTest, FightRecordsFromTheServer)
{
    ASSERT_EQ(cache()->load(), 1);
    // Six numbers make two records, 6/1300/40 and 999/5/6. The third read below then finds the
    // buffer used up and returns false.
    MISocketBuffer* buffer =
        WireWriter().int32(6).int32(1300).int32(40).int32(999).int32(5).int32(6).buffer();
    CampaignSkillData known;
    EXPECT_TRUE(known.readFromBuffer(buffer));
    EXPECT_EQ(known.getSkill(), cache()->getCampaignSkill(6));
    EXPECT_EQ(known.getValueA(), 1300);
    EXPECT_EQ(known.getValueB(), 40);
    // An id the table lacks leaves no skill; the values are still read.
    CampaignSkillData unknown;
    // The unknown id must not stop the read: all three numbers are consumed, otherwise whatever
    // follows in the buffer would be read from the wrong place.
    EXPECT_TRUE(unknown.readFromBuffer(buffer));
    EXPECT_EQ(unknown.getSkill(), nullptr);
    EXPECT_EQ(unknown.getValueA(), 5);
    CampaignSkillData cut;
    EXPECT_FALSE(cut.readFromBuffer(buffer));
    buffer->release();

    // The skill outlives a reload of the table while a record holds it.
    CampaignSkill* held = known.getSkill();
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_STREQ(held->getName()->getCString(), "Follow Through");

    // A record can also be made from an id alone, without a buffer. Its counters then take the
    // defaults checked here, 0 and 100, and no countdown is running.
    CampaignEnemySkillData given(12);
    EXPECT_EQ(given.getSkill(), cache()->getCampaignEnemySkill(12));
    EXPECT_EQ(given.getCounterA(), 0);
    EXPECT_EQ(given.getCounterB(), 100);
    EXPECT_EQ(given.getCountdown(), 0);
    CampaignEnemySkillData givenUnknown(77);
    EXPECT_EQ(givenUnknown.getSkill(), nullptr);
    // The id is kept even when no skill is found, so it remains usable for rules that go by id.
    EXPECT_EQ(givenUnknown.getSkillId(), 77);
}

// Periodic skills count down once per tick, report true on the tick that reaches zero and then
// start again. Which counter holds the period depends on the skill id.
TEST_F(CampaignSkillCacheTest, CountdownsOfThePeriodicSkills)
{
    ASSERT_EQ(cache()->load(), 1);
    // Here start is the countdown right after reading, ticks the results of successive calls to
    // tickCountdown(), and after the countdown once they are done.
    struct Case
    {
        int id;
        int counterA;
        int counterB;
        int start;
        std::vector<bool> ticks;
        int after;
        bool inTable = true;
    };
    // Skill 3 takes its period from counterA: from 3 it goes to 2, to 1, then fires and is back at
    // 3. Skill 9 uses counterB, so 7 and 2 give a period of 2. Skill 1 starts at 1 whatever its
    // counters say, runs down to 0 and does not report true. Skill 6 has no countdown. A start of
    // 0 or -4 neither moves nor fires.
    const Case cases[] = {
        {3, 3, 50, 3, {false, false, true, false, false, true}, 3},
        {9, 7, 2, 2, {false, true, false, true}, 2},
        {1, 9, 9, 1, {false, false, false}, 0},
        {6, 3, 3, 0, {false, false}, 0},
        {3, 0, 0, 0, {false}, 0},
        {3, -4, 0, -4, {false}, -4},
        // Unknown to the table, the rules still follow the id.
        {3, 2, 0, 2, {false, true}, 2, false},
    };
    for (const Case& c : cases) {
        // Replaces the table with an empty one for the rest of the test, so a case with inTable
        // false belongs at the end of the list.
        if (!c.inTable) {
            ASSERT_EQ(loadVariant(""), 1);
        }
        MISocketBuffer* buffer = WireWriter().int32(c.id).int32(c.counterA).int32(c.counterB).buffer();
        CampaignEnemySkillData skill;
        EXPECT_TRUE(skill.readFromBuffer(buffer));
        buffer->release();
        EXPECT_EQ(skill.getCountdown(), c.start) << c.id;
        for (size_t i = 0; i < c.ticks.size(); ++i)
            EXPECT_EQ(skill.tickCountdown(), c.ticks[i]) << c.id << " tick " << i;
        EXPECT_EQ(skill.getCountdown(), c.after) << c.id;
    }
}

}  // namespace
