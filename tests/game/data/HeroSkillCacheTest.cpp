/*
 * Tests the hero skill table, the learned-skill records read from the network, and the skill tree.
 * A test uses the sample files or puts its own XML in place through bundle.download(), loads a
 * shared cache and checks the objects it hands out. Skill values flow from the level bands of a
 * HeroSkill into its effect texts, and a hero's HeroSkillData records decide whether a skill is
 * unlocked. The caches, the string table and the current player are shared by the whole process,
 * so the fixture loads the texts before a test and clears all of them afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/StringResCache.h"
#include "data/heroes/HeroSkill.h"
#include "data/heroes/HeroSkillCache.h"
#include "data/heroes/HeroSkillData.h"
#include "data/heroes/HeroSkillGraph.h"
#include "data/heroes/HeroSkillGraphCache.h"
#include "data/heroes/HeroSkillGraphLine.h"
#include "data/heroes/HeroSkillGraphSkill.h"
#include "engine.h"
#include "game/data/DataTestSupport.h"
#include "game/data/LogCount.h"
#include "game/data/WireWriter.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "support/PlayerHero.h"

namespace {

class HeroSkillCacheTest : public testing::Test
{
protected:
    // When this assertion fails, GoogleTest skips the test body but still runs TearDown.
    void SetUp() override { ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1); }

    void TearDown() override
    {
        Player::setSharedPlayer(nullptr);
        HeroSkillGraphCache::purgeSharedHeroSkillGraphCache();
        HeroSkillCache::purgeSharedHeroSkillCache();
        StringResCache::purgeSharedStringResCache();
        Profile::purgeSharedProfile();
        // Arrays from CCArray::create() are autoreleased and live until this pop, together with
        // the records they retain. The local variables of the test are gone by then, so no such
        // array may still hold a stack object.
        CCPoolManager::sharedPoolManager()->pop();
    }

    static HeroSkillCache* skills() { return HeroSkillCache::sharedHeroSkillCache(); }
    static HeroSkillGraphCache* graphs() { return HeroSkillGraphCache::sharedHeroSkillGraphCache(); }

    // Returns the result of load(): 1 when the records were read, 0 when one failed. After a 0 the
    // table can still hold the records that came before the bad one.
    int loadSkills(const std::string& records)
    {
        bundle.download("hero_skill.xml", "<hero_skills>" + records + "</hero_skills>");
        return skills()->load();
    }

    // The two lists are comma-separated and pair up by position: "5,10" with "20,30" gives 20 per
    // level up to level 5 and 30 per level from 6 to 10. The unlock level is 5 whatever unlockId
    // is.
    static std::string skill(int id, const char* thresholds, const char* params, int unlockId = -1)
    {
        return "<hero_skill id=\"" + std::to_string(id) +
               "\" name_res_id=\"nowhere\" image=\"i.png\" description_res_id=\"nowhere\" level_max=\"10\" "
               "level_threshold=\"" +
               thresholds + "\" level_param=\"" + params + "\" unlock_hero_skill_id=\"" +
               std::to_string(unlockId) + "\" unlock_hero_skill_level=\"5\" effect_type=\"troop_attack\"/>";
    }

    // A hero's learned skills: (skill id, level) pairs.
    static CCArray* learned(const std::vector<std::pair<int, int>>& levels)
    {
        // A new record starts with one reference, the array adds its own, and release() gives up
        // the first, so the array ends up as the owner. The skills must be loaded before this
        // call: an id the table lacks gives a record with a null skill.
        CCArray* list = CCArray::create();
        for (const auto& [id, level] : levels) {
            auto* data = new HeroSkillData();
            data->setHeroSkill(skills()->getHeroSkill(id));
            data->setLevel(level);
            list->addObject(data);
            data->release();
        }
        return list;
    }

    SampleBundle bundle;
};

TEST_F(HeroSkillCacheTest, TheSampleSkillsAndTheirValues)
{
    // A lookup before the first load returns null; it does not load the table on demand.
    EXPECT_EQ(skills()->getHeroSkill(1), nullptr);
    ASSERT_EQ(skills()->load(), 1);
    ASSERT_EQ(skills()->getHeroSkills()->count(), 3u);
    HeroSkill* drill = skills()->getHeroSkill(1);
    ASSERT_NE(drill, nullptr);
    EXPECT_STREQ(drill->getName()->getCString(), "Drillmaster");
    EXPECT_STREQ(drill->getDescription()->getCString(), "Raises the attack of every troop.");
    EXPECT_STREQ(drill->getImage()->getCString(), "hero_skill_1.png");
    EXPECT_EQ(drill->getLevelMax(), 10);
    EXPECT_EQ(drill->getLevelThresholds(), (std::vector<int32_t>{5, 10}));
    EXPECT_EQ(drill->getLevelParams(), (std::vector<int32_t>{20, 30}));
    EXPECT_EQ(drill->getEffectType(), 21);
    EXPECT_EQ(skills()->getHeroSkill(9), nullptr);

    // Thresholds 5,10 with params 20,30.
    const std::pair<int, int> values[] = {{-3, -60}, {0, 0},  {1, 20},   {3, 60},
                                          {5, 100}, {7, 160}, {10, 250}, {12, 250}};
    // Each band adds its param once per level, so level 7 is 5 * 20 + 2 * 30 = 160. Past the last
    // threshold the value stops growing, and 12 gives the same 250 as 10. A negative level runs on
    // at the first param: -3 * 20 = -60.
    for (const auto& [level, value] : values) EXPECT_EQ(drill->getValueAtLevel(level), value) << level;
    EXPECT_EQ(skills()->getHeroSkill(2)->getValueAtLevel(8), 3 * 10 + 3 * 15 + 2 * 20);

    // The texts show the value as tenths of a percent: level 3 is worth 60 and reads 6.0%. The
    // next-level text evaluates level + 1, so level 4 shows the 100 of level 5. From level_max on
    // it says Max.
    EXPECT_EQ(drill->getCurrentEffectText(3), "Current:+6.0%");
    EXPECT_EQ(drill->getCurrentEffectText(0), "Current:+0.0%");
    EXPECT_EQ(drill->getNextLevelEffectText(0), "Next level:+2.0%");
    EXPECT_EQ(drill->getNextLevelEffectText(4), "Next level:+10.0%");
    EXPECT_EQ(drill->getNextLevelEffectText(10), "Next level:Max");
    EXPECT_EQ(drill->getNextLevelEffectText(11), "Next level:Max");
}

TEST_F(HeroSkillCacheTest, OneSkillUnlocksAnother)
{
    ASSERT_EQ(skills()->load(), 1);
    HeroSkill* drill = skills()->getHeroSkill(1);
    HeroSkill* warlord = skills()->getHeroSkill(3);
    ASSERT_NE(warlord, nullptr);
    EXPECT_EQ(warlord->getUnlockHeroSkillId(), 1);
    EXPECT_EQ(warlord->getUnlockHeroSkillLevel(), 5);
    EXPECT_EQ(warlord->getRequirementText(), "Requires:Drillmaster Lv 5");
    EXPECT_EQ(drill->getRequirementText(), "");

    // A skill without a requirement is open even when there is no list. For a skill with one, a
    // null list and an empty list both mean locked.
    EXPECT_TRUE(drill->isUnlocked(nullptr));
    EXPECT_FALSE(warlord->isUnlocked(nullptr));
    EXPECT_FALSE(warlord->isUnlocked(learned({})));
    // Both id and level must match: skill 2 at level 9 does not help, skill 1 at level 4 is one
    // short, and exactly 5 is enough.
    EXPECT_FALSE(warlord->isUnlocked(learned({{2, 9}, {1, 4}})));
    EXPECT_TRUE(warlord->isUnlocked(learned({{2, 9}, {1, 5}})));

    // The requirement names a skill the table lacks: no name, never locked open.
    ASSERT_EQ(loadSkills(skill(3, "5", "50", 42)), 1);
    HeroSkill* orphan = skills()->getHeroSkill(3);
    EXPECT_EQ(orphan->getRequirementText(), "Requires: Lv 5");
    // learned() finds no skill 42 either, so its record carries a null skill and cannot meet the
    // requirement in spite of its level 9.
    EXPECT_FALSE(orphan->isUnlocked(learned({{42, 9}})));
}

TEST_F(HeroSkillCacheTest, TheCurrentPlayersHero)
{
    ASSERT_EQ(skills()->load(), 1);
    HeroSkill* drill = skills()->getHeroSkill(1);
    HeroSkill* warlord = skills()->getHeroSkill(3);
    // A hero that has learned nothing.
    Player* player = Player::create();
    Player::setSharedPlayer(player);
    // The shared player keeps its own reference, so the pointer stays valid for the lines below.
    player->release();
    Hero* hero = giveHero(player);
    // Without an argument these methods look at the current player's hero. A skill missing from
    // the hero's list counts as level 0, so its next level is 1, worth 20 and shown as 2.0%.
    EXPECT_FALSE(warlord->isUnlocked());
    EXPECT_TRUE(drill->isUnlocked());
    EXPECT_EQ(drill->getCurrentEffectText(), "Current:+0.0%");
    EXPECT_EQ(drill->getNextLevelEffectText(), "Next level:+2.0%");

    auto* learned = new HeroSkillData();
    learned->setHeroSkill(drill);
    learned->setLevel(5);
    hero->getSkills()->addObject(learned);
    // From here the hero's array owns the record. The pointer can still be used for setLevel()
    // below because the array keeps the record alive.
    learned->release();
    EXPECT_TRUE(warlord->isUnlocked());
    EXPECT_EQ(drill->getCurrentEffectText(), "Current:+10.0%");
    // Level 6 is worth 5 * 20 + 1 * 30 = 130. The warlord skill is now unlocked but not learned,
    // so it still shows the value of level 0.
    EXPECT_EQ(drill->getNextLevelEffectText(), "Next level:+13.0%");
    EXPECT_EQ(warlord->getCurrentEffectText(), "Current:+0.0%");
    learned->setLevel(10);
    EXPECT_EQ(drill->getNextLevelEffectText(), "Next level:Max");
}

TEST_F(HeroSkillCacheTest, BadRecordsFailTheLoad)
{
    ASSERT_EQ(skills()->load(), 1);
    // Lists of different lengths load as they read; the value walks only the bands both give.
    struct Uneven
    {
        const char* thresholds;
        const char* params;
        int level;
        int value;
    };
    // In these records the second band lacks its param or its threshold, so level 7 gets the first
    // band alone: 5 * 20 = 100. Level 3 lies inside that band and gets 3 * 20 = 60. The count of 3
    // shows that the records on both sides load as well.
    for (const Uneven& u : {Uneven{"5,10", "20", 7, 100}, Uneven{"5", "20,30", 7, 100}, Uneven{"5,10", "20", 3, 60}}) {
        SCOPED_TRACE(std::string(u.thresholds) + " " + u.params);
        ASSERT_EQ(loadSkills(skill(1, "5", "20") + skill(2, u.thresholds, u.params) + skill(4, "5", "20")), 1);
        EXPECT_EQ(skills()->getHeroSkills()->count(), 3u);
        EXPECT_EQ(skills()->getHeroSkill(2)->getValueAtLevel(u.level), u.value);
    }

    const std::string huge = "1" + std::string(20000, ',');
    {
        CapturedLog log;
        // Loading stops at the bad record: skill 1 stays, skill 4 is not reached and the result is
        // 0. One bad record puts the message in the log twice.
        EXPECT_EQ(loadSkills(skill(1, "5", "20") + skill(2, huge.c_str(), huge.c_str()) + skill(4, "5", "20")), 0);
        EXPECT_EQ(countInLog(log.take(), "HeroSkill failed to init"), 2);
        ASSERT_EQ(skills()->getHeroSkills()->count(), 1u);
        EXPECT_NE(skills()->getHeroSkill(1), nullptr);
    }
    // A missing attribute.
    EXPECT_EQ(loadSkills(skill(1, "5", "20") + "<hero_skill id=\"2\"/>"), 0);
    EXPECT_EQ(skills()->getHeroSkills()->count(), 1u);

    // A file that is no XML keeps the skills.
    bundle.download("hero_skill.xml", "<hero_skills><hero_skill");
    EXPECT_EQ(skills()->load(), 0);
    EXPECT_EQ(skills()->getHeroSkills()->count(), 1u);
}

TEST_F(HeroSkillCacheTest, LearnedSkillsFromTheServer)
{
    ASSERT_EQ(skills()->load(), 1);
    // A record is two int32 values, the skill id and then the level. The buffer holds two whole
    // records and a lone id, so the third read runs out of data and fails. An unknown id such as
    // 77 is no error: its level is still read, which leaves the buffer at the start of the next
    // record.
    MISocketBuffer* buffer = WireWriter().int32(2).int32(6).int32(77).int32(3).int32(1).buffer();
    HeroSkillData known;
    EXPECT_TRUE(known.readFromBuffer(buffer));
    EXPECT_EQ(known.getHeroSkill(), skills()->getHeroSkill(2));
    EXPECT_EQ(known.getLevel(), 6);
    HeroSkillData unknown;
    EXPECT_TRUE(unknown.readFromBuffer(buffer));
    EXPECT_EQ(unknown.getHeroSkill(), nullptr);
    EXPECT_EQ(unknown.getLevel(), 3);
    HeroSkillData cut;
    EXPECT_FALSE(cut.readFromBuffer(buffer));
    buffer->release();

    // A list holding a record without a skill is still searched.
    CCArray* list = CCArray::create();
    list->addObject(&unknown);
    list->addObject(&known);
    EXPECT_EQ(HeroSkillData::find(list, 2), &known);
    EXPECT_EQ(HeroSkillData::find(list, 77), nullptr);
    // The list has retained two objects that live on the stack. It must let go of them here,
    // because the autoreleased array itself lasts until the pop in TearDown, when both are already
    // out of scope.
    list->removeAllObjects();

    // Setting the same skill again keeps it.
    known.setHeroSkill(known.getHeroSkill());
    EXPECT_EQ(known.getHeroSkill(), skills()->getHeroSkill(2));
    // A reload leaves the held skill alive.
    ASSERT_EQ(skills()->load(), 1);
    EXPECT_STREQ(known.getHeroSkill()->getName()->getCString(), "Iron Hide");
}

TEST_F(HeroSkillCacheTest, TheSkillTree)
{
    ASSERT_EQ(skills()->load(), 1);
    EXPECT_EQ(graphs()->getGraphs(), nullptr);
    ASSERT_EQ(graphs()->load(), 1);
    CCArray* tree = graphs()->getGraphs();
    ASSERT_EQ(tree->count(), 6u);
    std::vector<int> types;
    for (unsigned int i = 0; i < tree->count(); ++i)
        types.push_back(static_cast<HeroSkillGraph*>(tree->objectAtIndex(i))->getType());
    // Type 2 is a skill and type 1 a line, as the casts below confirm for indexes 0, 1 and 3.
    EXPECT_EQ(types, (std::vector<int>{2, 1, 0, 1, 2, 2}));

    auto* first = dynamic_cast<HeroSkillGraphSkill*>(tree->objectAtIndex(0));
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->getPosX(), 0.2f);
    EXPECT_FLOAT_EQ(first->getPosY(), 0.8f);
    EXPECT_EQ(first->getHeroSkill(), skills()->getHeroSkill(1));

    auto* across = dynamic_cast<HeroSkillGraphLine*>(tree->objectAtIndex(1));
    ASSERT_NE(across, nullptr);
    EXPECT_TRUE(across->isHorizontal());
    // The length is the end minus the start along the line's axis, and the middle is the start
    // plus half the length: from x 0.2 to 0.5 that gives 0.3 and 0.35.
    EXPECT_FLOAT_EQ(across->getLength(), 0.3f);
    EXPECT_FLOAT_EQ(across->getMidX(), 0.35f);
    EXPECT_FLOAT_EQ(across->getMidY(), 0.8f);
    // Downwards from its start: a negative length.
    auto* down = dynamic_cast<HeroSkillGraphLine*>(tree->objectAtIndex(3));
    ASSERT_NE(down, nullptr);
    EXPECT_FALSE(down->isHorizontal());
    // This line runs from y 0.8 to 0.4, so its middle is 0.8 - 0.2 = 0.6.
    EXPECT_FLOAT_EQ(down->getLength(), -0.4f);
    EXPECT_FLOAT_EQ(down->getMidY(), 0.6f);
    EXPECT_FLOAT_EQ(down->getPosXEnd(), 0.5f);
}

TEST_F(HeroSkillCacheTest, TreeElementsThatCannotBeReadAreLeftOut)
{
    ASSERT_EQ(graphs()->load(), 1);
    // One of these six elements survives. The first four fail for an unknown type, no type, a line
    // without pos_y_end, and a skill without pos_y and skill_id; the last has another element
    // name. The load still returns 1, whereas a bad hero_skill record makes the load of the skill
    // table return 0.
    bundle.download("hero_skill_graph.xml",
                    "<g><hero_skill_graph type=\"circle\" pos_x=\"0\" pos_y=\"0\"/>"
                    "<hero_skill_graph pos_x=\"0\" pos_y=\"0\"/>"
                    "<hero_skill_graph type=\"line\" pos_x=\"0\" pos_y=\"0\" pos_x_end=\"1\"/>"
                    "<hero_skill_graph type=\"skill\" pos_x=\"0.5\"/>"
                    "<hero_skill_graph type=\"skill\" pos_x=\"x\" pos_y=\"1.5\" skill_id=\"404\"/>"
                    "<other type=\"node\" pos_x=\"0\" pos_y=\"0\"/></g>");
    CapturedLog log;
    EXPECT_EQ(graphs()->load(), 1);
    const std::string lines = log.take();
    EXPECT_NE(lines.find("wrong graph type!!"), std::string::npos);
    EXPECT_NE(lines.find("no graph type!!"), std::string::npos);
    EXPECT_NE(lines.find("HeroSkillGrap failed to init"), std::string::npos);
    ASSERT_EQ(graphs()->getGraphs()->count(), 1u);
    auto* beyond = static_cast<HeroSkillGraphSkill*>(graphs()->getGraphs()->objectAtIndex(0));
    EXPECT_EQ(beyond->getSkillId(), 404);
    // A position that is no number reads as 0, and one beyond 1 is kept without clamping.
    EXPECT_FLOAT_EQ(beyond->getPosX(), 0.0f);
    EXPECT_FLOAT_EQ(beyond->getPosY(), 1.5f);
    // The skill table lacks it (and is not even loaded).
    EXPECT_EQ(beyond->getHeroSkill(), nullptr);

    bundle.download("hero_skill_graph.xml", "");
    // An empty file fails the load and leaves the former tree in place, so the count is still 1.
    EXPECT_EQ(graphs()->load(), 0);
    EXPECT_EQ(graphs()->getGraphs()->count(), 1u);
}

}  // namespace
