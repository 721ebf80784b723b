/*
 * Checks the table of campaign enemies and the per-fight record, CampaignEnemyData, that is read
 * from a server buffer and refers to it. The fixture loads strings, skills and enemies, and
 * enemy() then writes a record in wire order and reads it back, so tests work on objects made the
 * way the game gets them. From there they follow health and armour, the state steps, the marks and
 * the choice of a thumbnail, and they make sure that damaged buffers and files are refused.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "data/StringResCache.h"
#include "data/campaign/CampaignEnemy.h"
#include "data/campaign/CampaignEnemyCache.h"
#include "data/campaign/CampaignEnemyData.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "data/campaign/CampaignSkillCache.h"
#include "engine.h"
#include "game/data/DataTestSupport.h"
#include "game/data/LogCount.h"
#include "game/data/LogCount.h"
#include "game/data/WireWriter.h"
#include "game/data/XmlEdit.h"

namespace {

// One skill as it goes over the wire, in this order. The first counter comes back as
// getCountdown(), the second as getCounterB().
struct Skill
{
    int id;
    int counterA;
    int counterB;
};

class CampaignEnemyCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
        ASSERT_EQ(CampaignSkillCache::sharedCampaignSkillCache()->load(), 1);
        ASSERT_EQ(cache()->load(), 1);
    }

    // The pool is drained last, so the records from enemy() are still alive while the caches are
    // purged; they keep their own hold on the enemy they refer to.
    void TearDown() override
    {
        CampaignEnemyCache::purgeSharedCampaignEnemyCache();
        CampaignSkillCache::purgeSharedCampaignSkillCache();
        StringResCache::purgeSharedStringResCache();
        Profile::purgeSharedProfile();
        CCPoolManager::sharedPoolManager()->pop();
    }

    static CampaignEnemyCache* cache() { return CampaignEnemyCache::sharedCampaignEnemyCache(); }

    // An enemy as the server sends it; autoreleased.
    static CampaignEnemyData* enemy(int id, const std::vector<Skill>& skills, int64_t health,
                                    int statusCounter = 0)
    {
        WireWriter wire;
        wire.int32(id).int32(static_cast<int32_t>(skills.size()));
        // Three int32 per skill follow the count. The fields after them have no markers, so a
        // wrong count would shift all of them.
        for (const Skill& s : skills) wire.int32(s.id).int32(s.counterA).int32(s.counterB);
        // 1 << 40 does not fit in 32 bits, so reading the last field too narrowly would show in
        // the checks.
        MISocketBuffer* buffer = wire.int64(health).int32(statusCounter).int32(7).int64(1LL << 40).buffer();
        auto* data = new CampaignEnemyData();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a pointer.
        EXPECT_TRUE(data->readFromBuffer(buffer));
        buffer->release();
        data->autorelease();
        return data;
    }

    SampleBundle bundle;
};

TEST_F(CampaignEnemyCacheTest, TheSampleEnemies)
{
    ASSERT_EQ(cache()->getCampaignEnemies()->count(), 4u);
    CampaignEnemy* archer = cache()->getCampaignEnemy(3);
    ASSERT_NE(archer, nullptr);
    EXPECT_EQ(archer->getId(), 3);
    EXPECT_STREQ(archer->getName()->getCString(), "Dark Archer");
    EXPECT_STREQ(archer->getImage()->getCString(), "enemy_3.png");
    EXPECT_EQ(cache()->getCampaignEnemy(5), nullptr);

    CampaignEnemyData* read = enemy(3, {{3, 3, 100}, {12, 0, 100}}, 500, 1);
    EXPECT_EQ(read->getEnemy(), archer);
    ASSERT_EQ(read->getSkills()->count(), 2u);
    EXPECT_EQ(read->findSkill(3)->getCountdown(), 3);
    EXPECT_EQ(read->findSkill(12)->getCounterB(), 100);
    EXPECT_EQ(read->findSkill(5), nullptr);
    EXPECT_EQ(read->getHealth(), 500);
    // The wire carries one health value, and it sets both the current health and the maximum.
    EXPECT_EQ(read->getMaxHealth(), 500);
    EXPECT_EQ(read->getStatusCounter(), 1);
    EXPECT_EQ(read->getParam(), 7);
    EXPECT_EQ(read->getBigParam(), 1LL << 40);
    EXPECT_EQ(read->getState(), 0);
    EXPECT_FALSE(read->hasMark());

    // An enemy or skill the tables lack: no kind, no skill, nothing breaks.
    CampaignEnemyData* stray = enemy(99, {{404, 1, 1}, {1, 0, 0}}, 10);
    EXPECT_EQ(stray->getEnemy(), nullptr);
    EXPECT_EQ(stray->findSkill(404)->getSkill(), nullptr);
    // Skill 404 has no table entry, so the search passes over it and takes the picture of skill 1.
    EXPECT_EQ(stray->getSkillThumbnail(), std::string("skill_thumb_1.png"));

    stray->setEnemy(archer);
    // Setting the kind it already holds must not drop the reference and leave a dangling pointer.
    stray->setEnemy(archer);
    EXPECT_EQ(stray->getEnemy(), archer);
    // A reload keeps the kind alive for the record holding it.
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_STREQ(stray->getEnemy()->getName()->getCString(), "Dark Archer");
}

TEST_F(CampaignEnemyCacheTest, CorruptSkillCountsAreRefusedBeforeAnyRecordIsMade)
{
    // Negative counts and 257 or more are refused as such. A count of 2 is plausible, but the
    // buffer holds only one skill of 12 bytes, and not even that one may stay in the list.
    for (int32_t count : {-1, INT_MIN, 257, INT_MAX, 2}) {
        // One skill record follows, whatever the count says.
        MISocketBuffer* buffer = WireWriter().int32(1).int32(count).int32(3).int32(3).int32(0).buffer();
        CampaignEnemyData data;
        EXPECT_FALSE(data.readFromBuffer(buffer)) << count;
        EXPECT_EQ(data.getSkills()->count(), 0u) << count;
        buffer->release();
    }
    // A record cut after its skills.
    MISocketBuffer* buffer = WireWriter().int32(1).int32(0).int64(5).buffer();
    // Health is there, but the status counter and the two fields after it are missing, so the read
    // must fail.
    CampaignEnemyData cut;
    EXPECT_FALSE(cut.readFromBuffer(buffer));
    buffer->release();
}

// changeHealth returns the change it really made. With 1 as second argument the value is an armour
// level: 200 adds 200 health, a lower 100 changes nothing, and 0 takes the 200 away again. With 0
// it is plain damage or healing, and health may fall below zero: 500 - 600 gives -100.
TEST_F(CampaignEnemyCacheTest, ArmourAndDamage)
{
    CampaignEnemyData* plain = enemy(1, {}, 500);
    EXPECT_EQ(plain->changeHealth(200, 1, false), 200);
    EXPECT_TRUE(plain->hasArmor());
    EXPECT_EQ(plain->getHealth(), 700);
    EXPECT_EQ(plain->changeHealth(100, 1, false), 0);
    EXPECT_EQ(plain->getHealth(), 700);
    EXPECT_EQ(plain->changeHealth(0, 1, false), -200);
    EXPECT_FALSE(plain->hasArmor());
    EXPECT_EQ(plain->getHealth(), 500);
    EXPECT_EQ(plain->changeHealth(-600, 0, false), -600);
    EXPECT_EQ(plain->getHealth(), -100);

    struct Case
    {
        std::vector<Skill> skills;
        bool ignoreFlag;
        int64_t change;
    };
    // Skill 5 blocks the damage with either flag, skill 12 only when the flag is set, and skill 7
    // does not block it. A blocked hit returns 0 and leaves health at 1000; the others leave 700.
    const Case cases[] = {
        {{{5, 0, 0}}, false, 0}, {{{5, 0, 0}}, true, 0},    {{{12, 0, 0}}, false, -300},
        {{{12, 0, 0}}, true, 0}, {{{7, 0, 0}}, true, -300},
    };
    for (const Case& c : cases) {
        CampaignEnemyData* e = enemy(2, c.skills, 1000);
        EXPECT_EQ(e->changeHealth(-300, 0, c.ignoreFlag), c.change) << c.skills[0].id << c.ignoreFlag;
        EXPECT_EQ(e->getHealth(), 1000 + c.change);
        // Healing always applies.
        EXPECT_EQ(e->changeHealth(50, 0, c.ignoreFlag), 50);
    }
    CampaignEnemyData* huge = enemy(2, {}, INT64_MAX);
    huge->changeHealth(INT32_MAX, 1, false);
    // The sum would overflow, so health stops at the largest int64 value.
    EXPECT_EQ(huge->getHealth(), INT64_MAX);
    huge->clearHealthAndArmor();
    EXPECT_EQ(huge->getHealth(), 0);
    EXPECT_FALSE(huge->hasArmor());
}

TEST_F(CampaignEnemyCacheTest, ShieldStateAndMarks)
{
    CampaignEnemyData* e = enemy(1, {}, 100, 1);
    EXPECT_TRUE(e->hasStatus());
    // A status counter above zero blocks activation, so the state stays 0. finishState clears the
    // counter first, and after that activation works.
    e->activateState();
    EXPECT_EQ(e->getState(), 0);
    e->finishState();
    EXPECT_EQ(e->getStatusCounter(), 0);
    EXPECT_FALSE(e->hasStatus());
    e->activateState();
    EXPECT_TRUE(e->isStateActive());
    EXPECT_TRUE(e->hasStatus());
    e->cancelState();
    EXPECT_EQ(e->getState(), 0);
    e->activateState();
    e->finishState();
    EXPECT_TRUE(e->isStateDone());
    // Finishing an active state leads to -1, which is final: none of the three steps leaves it.
    for (auto step : {&CampaignEnemyData::activateState, &CampaignEnemyData::cancelState,
                      &CampaignEnemyData::finishState}) {
        (e->*step)();
        EXPECT_EQ(e->getState(), -1);
    }

    // Marks do not go below zero: taking one from none leaves 0, so adding 2 and taking 1 gives 1
    // and not 0.
    e->addMark(-1);
    EXPECT_EQ(e->getMarks(), 0);
    e->addMark(2);
    e->addMark(-1);
    EXPECT_EQ(e->getMarks(), 1);
    EXPECT_TRUE(e->hasMark());
}

TEST_F(CampaignEnemyCacheTest, SkillThumbnailsAndTheLastEnemy)
{
    // skill 1 shows while its countdown runs; skill 2 has no thumbnail; skill 0 has one.
    EXPECT_EQ(enemy(1, {}, 1)->getSkillThumbnail(), nullptr);
    EXPECT_EQ(enemy(1, {{2, 0, 0}}, 1)->getSkillThumbnail(), nullptr);
    // Skills are tried in order, and one without a picture is passed over, so skill 0 supplies the
    // thumbnail.
    EXPECT_EQ(enemy(1, {{2, 0, 0}, {0, 0, 30}}, 1)->getSkillThumbnail(), std::string("skill_thumb_0.png"));
    CampaignEnemyData* undying = enemy(1, {{1, 0, 0}, {3, 2, 0}}, 1);
    EXPECT_EQ(undying->getSkillThumbnail(), std::string("skill_thumb_1.png"));
    // At countdown 0 skill 1 still shows; one tick ends that, and the next skill in the list takes
    // its place.
    undying->findSkill(1)->tickCountdown();
    EXPECT_EQ(undying->getSkillThumbnail(), std::string("skill_thumb_3.png"));

    CampaignEnemyData* first = enemy(1, {}, 1);
    CampaignEnemyData* last = enemy(2, {}, 1);
    CCArray* floor = CCArray::create(first, last, nullptr);
    // Floors count from 0, so 2 is the last of 3. The enemy must also be the last in the array; an
    // empty array has no last enemy.
    EXPECT_TRUE(last->isLastEnemyOfLevel(2, 3, floor));
    EXPECT_FALSE(first->isLastEnemyOfLevel(2, 3, floor));
    EXPECT_FALSE(last->isLastEnemyOfLevel(1, 3, floor));
    EXPECT_FALSE(last->isLastEnemyOfLevel(2, 3, CCArray::create()));

    // Skill 1 shows while its countdown runs even without a picture of its own: its empty name
    // stands, and the skill after it is not looked at.
    bundle.download("campaign_skill.xml", XmlEdit::setAttribute(SampleBundle::sampleFile("campaign_skill.xml"),
                                                                "<campaign_enemy_skill id=\"1\"", "thumbnail", ""));
    ASSERT_EQ(CampaignSkillCache::sharedCampaignSkillCache()->load(), 1);
    CampaignEnemyData* blank = enemy(1, {{1, 0, 0}, {3, 2, 0}}, 1);
    // Null means that no skill is shown, so an empty name has to be told apart from it.
    ASSERT_NE(blank->getSkillThumbnail(), nullptr);
    EXPECT_STREQ(blank->getSkillThumbnail(), "");
    blank->findSkill(1)->tickCountdown();
    EXPECT_EQ(blank->getSkillThumbnail(), std::string("skill_thumb_3.png"));
}

// A record that fails ends the load with 0, and the enemies read before it stay: enemy 8 is kept,
// enemy 9 has no image. The four sample enemies are gone by then.
TEST_F(CampaignEnemyCacheTest, FailedLoads)
{
    CapturedLog log;
    bundle.download("campaign_enemies.xml",
                    "<e><campaign_enemy id=\"8\" name_res_id=\"x\" image=\"i\"/>"
                    "<campaign_enemy id=\"9\" name_res_id=\"x\"/></e>");
    EXPECT_EQ(cache()->load(), 0);
    EXPECT_EQ(countInLog(log.take(), "CampaignEnemy failed to init"), 2);
    ASSERT_EQ(cache()->getCampaignEnemies()->count(), 1u);
    bundle.download("campaign_enemies.xml", "<e>");
    EXPECT_EQ(cache()->load(), 0);
    // Text that does not parse is refused before the list is touched, so enemy 8 is still there.
    EXPECT_EQ(cache()->getCampaignEnemies()->count(), 1u);
}

}  // namespace
