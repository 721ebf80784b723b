#include <gtest/gtest.h>

#include "data/GameData.h"
#include "game/data/DataTestSupport.h"
#include "game/model/ModelTestSupport.h"
#include "model/Hero.h"

namespace {

class HeroTest : public ModelTest
{
protected:
    HeroTest() { GameData::sharedGameData()->load(); }
    ~HeroTest() override { GameData::purgeSharedGameData(); }
    SampleBundle bundle;
};

TEST_F(HeroTest, ReadsItsRecordWhole)
{
    Wire record;
    record.i32(12).i32(1).i64(600000).i32(3).i64(250).i32(4);
    MISocketBuffer* buffer = record.buffer();
    Hero* hero = Hero::create();
    ASSERT_TRUE(hero->readFromBuffer(buffer));
    buffer->release();
    EXPECT_EQ(hero->getId(), 12);
    EXPECT_TRUE(hero->isCaptured());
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
    const Case cases[] = {
        {1, 50, 100, 50}, {2, 75, 300, 25}, {4, 1499, 1500, 99}, {5, 9999, -1, 100}, {6, 0, -1, 100},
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

}  // namespace
