/*
 * Checks the hero model: reading its record and skills from server data, experience progress, and
 * the countdowns of a captured hero. Experience depends on the constants in GameData, which the
 * fixture loads for each test and purges afterwards. The countdowns combine the capture time, the
 * prisoner parameters and the boosts of the shared player, so that test sets up all three. Time
 * comes from the test clock, which stands still until a test advances it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/EffectData.h"
#include "data/GameData.h"
#include "data/city/PrisonerParam.h"
#include "data/heroes/HeroSkillCache.h"
#include "data/heroes/HeroSkillData.h"
#include "game/data/DataTestSupport.h"
#include "game/model/ModelTestSupport.h"
#include "model/Hero.h"
#include "support/SourceTree.h"

namespace {

class HeroTest : public ModelTest
{
protected:
    // Members are built before the constructor body runs, so bundle is in place when the constants
    // load. The destructor purges them because one test loads an altered table that must not reach
    // the next.
    HeroTest() { GameData::sharedGameData()->load(); }
    ~HeroTest() override { GameData::purgeSharedGameData(); }
    SampleBundle bundle;
};

TEST_F(HeroTest, ReadsItsRecordWhole)
{
    Wire record;
    // Id, captured flag, milliseconds since the capture, level, experience and skill points.
    record.i32(12).i32(1).i64(600000).i32(3).i64(250).i32(4);
    MISocketBuffer* buffer = record.buffer();
    Hero* hero = Hero::create();
    ASSERT_TRUE(hero->readFromBuffer(buffer));
    buffer->release();
    EXPECT_EQ(hero->getId(), 12);
    EXPECT_TRUE(hero->isCaptured());
    // The record carries elapsed time, and the hero turns it into a point on the local clock: ten
    // minutes before now.
    EXPECT_EQ(hero->getCaptureTime(), now() - 600000);
    EXPECT_EQ(hero->getLevel(), 3);
    EXPECT_EQ(hero->getExp(), 250);
    EXPECT_EQ(hero->getSkillPoints(), 4);

    // Any cut leaves the hero as it was; a captured flag other than 1 is false.
    for (size_t cut = 0; cut < record.size(); ++cut) {
        buffer = record.buffer(cut);
        EXPECT_FALSE(hero->readFromBuffer(buffer)) << cut;
        buffer->release();
        EXPECT_EQ(hero->getExp(), 250);
    }
    // Subtracting INT64_MIN from now means adding 2^63, which is past the int64 range for any time
    // from 0 on.
    buffer = Wire().i32(12).i32(2).i64(INT64_MIN).i32(3).i64(1).i32(0).buffer();
    ASSERT_TRUE(hero->readFromBuffer(buffer));
    buffer->release();
    EXPECT_FALSE(hero->isCaptured());
    EXPECT_EQ(hero->getCaptureTime(), INT64_MAX);  // a hostile elapsed time saturates
    hero->release();
}

TEST_F(HeroTest, ExperienceFollowsTheGameConstants)
{
    // The sample constants need 100, 300, 700, 1500 and 3100 experience for levels 1 to 5.
    struct Case
    {
        int32_t level;
        int64_t exp;
        int64_t toNext;
        int64_t percent;
    };
    // Percentages are cut down: 1499 of 1500 is 99.93 and shows 99. Level 5 is the last, so it
    // reports -1 and 100 whatever the experience. In the last case 100 / 300 reduces to a third,
    // but multiplying by 100 first would overflow; the result is not capped at 100 either.
    const Case cases[] = {
        {1, 50, 100, 50}, {2, 75, 300, 25}, {4, 1499, 1500, 99}, {5, 9999, -1, 100}, {6, 0, -1, 100},
        // The table names no level below 1.
        {0, 50, -1, 100}, {-1, 0, -1, 100},
        {2, INT64_MAX, 300, INT64_MAX / 3},  // no overflow on a hostile experience
    };
    Hero* hero = Hero::create();
    for (const Case& c : cases) {
        hero->setLevel(c.level);
        hero->setExp(c.exp);
        EXPECT_EQ(hero->getExpToNextLevel(), c.toNext) << c.level;
        EXPECT_EQ(hero->getExpPercent(), c.percent) << c.level;
    }
    hero->release();
}

TEST_F(HeroTest, ALevelThatADownloadedTableSaysNeedsNoExperienceShowsNoPercent)
{
    // The constants come with the update: a level may need 0 (or less), which no percent divides by.
    std::ifstream sample(SourceTree::sampleResources() + "gamedata.xml", std::ios::binary);
    std::string xml((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
    const std::string before = "hero_exp_max=\"100,300,";
    const size_t at = xml.find(before);
    // Guards the replacement below: if the sample ever words this attribute differently, the test
    // stops here instead of passing an invalid position to replace.
    ASSERT_NE(at, std::string::npos);
    xml.replace(at, before.size(), "hero_exp_max=\"0,-300,");
    const std::string writable = CCFileUtils::sharedFileUtils()->getWritablePath();
    std::filesystem::create_directories(writable);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is loaded.
    std::ofstream(writable + "gamedata.xml", std::ios::binary) << xml;
    // The sample file has been looked up already. Dropping the cached paths lets the next load
    // find the copy in the writable directory.
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    ASSERT_EQ(GameData::sharedGameData()->load(), 1);
    Hero* hero = Hero::create();
    for (int32_t level : {1, 2}) {
        hero->setLevel(level);
        hero->setExp(50);
        // Level 1 now needs 0 and level 2 needs -300; both must give 0, without a division by zero
        // or a negative percentage.
        EXPECT_EQ(hero->getExpPercent(), 0) << level;
    }
    hero->release();
}

TEST_F(HeroTest, CaptureClocksAndSkills)
{
    PrisonerParam::sharedPrisonerParam()->load();  // 24 h to execution, 72 h to escape
    HeroSkillCache::sharedHeroSkillCache()->load();
    Player* player = installPlayer();
    Hero* hero = Hero::create();
    // The hero has to belong to the installed player, since the boost added to that player later
    // shortens the hero's countdown.
    player->setHero(hero);
    hero->release();
    MISocketBuffer* buffer = Wire().i32(3).i32(1).i64(600000).i32(2).i64(0).i32(0).buffer();
    ASSERT_TRUE(hero->readFromBuffer(buffer));
    buffer->release();
    EXPECT_EQ(hero->getExecutionRemainingTime(), 86400000 - 600000);
    EXPECT_EQ(hero->getEscapeRemainingTime(), 259200000 - 600000);
    // An execution-time reduction of 500 halves the window.
    buffer = Wire().i32(16).i32(500).i32(0).i64(3600000).buffer();
    auto* boost = new EffectData();
    ASSERT_TRUE(boost->readFromBuffer(buffer));
    buffer->release();
    player->addBoost(boost);
    boost->release();
    EXPECT_EQ(hero->getExecutionRemainingTime(), 43200000 - 600000);
    // Another 72 hours pass on top of the first ten minutes, so both deadlines are behind and the
    // remaining times stop at 0 instead of going negative.
    advanceMillis(259200000);
    EXPECT_EQ(hero->getExecutionRemainingTime(), 0);
    EXPECT_EQ(hero->getEscapeRemainingTime(), 0);

    Wire skills;
    // A count of 2, then pairs of id and level: skill 1 at level 4, skill 2 at level 7. An id that
    // is not listed, such as 5, gives null.
    skills.i32(2).i32(1).i32(4).i32(2).i32(7);
    buffer = skills.buffer();
    ASSERT_TRUE(hero->readSkills(buffer));
    buffer->release();
    ASSERT_NE(hero->getSkillData(2), nullptr);
    EXPECT_EQ(hero->getSkillData(2)->getLevel(), 7);
    EXPECT_EQ(hero->getSkillData(5), nullptr);
    buffer = skills.buffer(skills.size() - 1);
    EXPECT_FALSE(hero->readSkills(buffer));
    buffer->release();
    // The fixture purges only GameData, so the two tables this test loaded are dropped here.
    HeroSkillCache::purgeSharedHeroSkillCache();
    PrisonerParam::purgeSharedPrisonerParam();
}

}  // namespace
