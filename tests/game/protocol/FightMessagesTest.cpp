/*
 * Encodes the campaign and lair fight requests and feeds them hand-built replies, checking the
 * bytes sent and what each reply changes in the player, the level progress and the current fight.
 * Replies are joined from MapWire's gold record and the fixture's notice and hero blocks, then go
 * through deliverReply or, with an error code, deliverFailure. The shared LevelCombatData links
 * the messages: auto-run replies install one, and the result messages report from it. The fixture
 * empties that slot for each test, so a fight seen later came from the test itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/CCArray.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/Level.h"
#include "game/data/SampleGameData.h"
#include "game/protocol/MapWire.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "model/army/TroopArmy.h"
#include "model/campaign/LevelCombatData.h"
#include "model/campaign/LevelData.h"
#include "model/rewards/Reward.h"
#include "model/rewards/RewardResource.h"
#include "protocol/campaign/ProtocolLevelAttack.h"
#include "protocol/campaign/ProtocolLevelAttackResult.h"
#include "protocol/campaign/ProtocolLevelAutoRun.h"
#include "protocol/campaign/ProtocolLevelDataReset.h"
#include "protocol/map/ProtocolMapAttackLairLevel.h"
#include "protocol/map/ProtocolMapAttackLairResult.h"
#include "protocol/map/ProtocolMapLairAutoRun.h"

using namespace MapWire;

namespace {

// The sample data and a player whose hero is at level 5 with 2 skill points.
class FightMessagesTest : public ModelTest
{
protected:
    FightMessagesTest()
    {
        // The fight current before the test is put back after it.
        m_fightBefore = LevelCombatData::sharedLevelCombatData();
        // The fixture keeps its own reference, so the old fight outlives the time in which it is
        // not the current one.
        if (m_fightBefore != nullptr) m_fightBefore->retain();
        LevelCombatData::setSharedLevelCombatData(nullptr);
        player = installPlayer();
        Hero* hero = Hero::create();
        hero->setLevel(5);
        hero->setSkillPoints(2);
        player->setHero(hero);
        hero->release();
    }
    ~FightMessagesTest() override
    {
        // Installed first and released second: the fixture's reference is what keeps the fight
        // alive until the shared slot has it again.
        LevelCombatData::setSharedLevelCombatData(m_fightBefore);
        if (m_fightBefore != nullptr) m_fightBefore->release();
    }

    // Hero block: level, experience, skill points.
    static Wire hero(int32_t level, int64_t exp, int32_t points)
    {
        return Wire().i32(level).i64(exp).i32(points);
    }
    // One gold notice of +50 leaving 1050.
    static Wire notices() { return Wire().i32(1).i32(0).i64(50).add(gold(1050)); }

    SampleGameData data;
    Player* player = nullptr;

private:
    LevelCombatData* m_fightBefore = nullptr;
};

TEST_F(FightMessagesTest, FightAndLevelRequestsWriteTheirFieldsAfterTheCode)
{
    ASSERT_FALSE(data.failed);
    Level* level = CampaignCache::sharedCampaignCache()->findLevel(101);
    ASSERT_NE(level, nullptr);
    LevelData* progress = LevelData::create(level);
    progress->autorelease();
    TroopArmy* army = TroopArmy::create();
    army->autorelease();
    army->setLocationKind(5);
    // The same layout as the report of a real fight, with zeros throughout; the last number is the
    // count of loot entries, so nothing follows it.
    const Wire noFight = Wire().i64(0).i64(0).i32(0).i64(0).i32(0);
    const struct
    {
        const char* name;
        // A factory rather than a finished message, so each request is built, encoded and released
        // within its own turn of the loop.
        std::function<MIProtocol*()> make;
        int32_t code;
        Wire fields;
    } cases[] = {
        {"lair level", [&] { return new ProtocolMapAttackLairLevel(nullptr, army); }, 40612, Wire().i32(5)},
        {"lair result without a fight", [] { return new ProtocolMapAttackLairResult(); }, 40613, noFight},
        {"lair auto-run", [&] { return new ProtocolMapLairAutoRun(army); }, 40617, Wire().i32(5)},
        {"level reset", [&] { return new ProtocolLevelDataReset(progress); }, 40454, Wire().i32(101)},
        {"level attack", [&] { return new ProtocolLevelAttack(progress, nullptr, 7); }, 40455,
         Wire().i32(101).i32(0)},
        {"level result without a fight", [] { return new ProtocolLevelAttackResult(); }, 40456, noFight},
        {"level auto-run", [&] { return new ProtocolLevelAutoRun(progress, 1); }, 40457, Wire().i32(101)},
    };
    for (const auto& c : cases) {
        MIProtocol* request = c.make();
        EXPECT_EQ(encodedBytes(request), expectedRequest(c.code, c.fields)) << c.name;
        request->release();
    }
}

TEST_F(FightMessagesTest, TheLairOutcomeAppliesAmountsBadgeNoticesAndTheHeroLevel)
{
    auto* result = new ProtocolMapAttackLairResult();
    // In order: gold 700, experience 345, badge count 2, one gold notice ending at 1050, then the
    // hero at level 6 with 90 experience and 3 points.
    deliverReply(result, Wire().add(gold(700)).i64(345).i32(2).add(notices()).add(hero(6, 90, 3)));
    ASSERT_EQ(result->getResult(), 0);
    EXPECT_EQ(result->getExpGained(), 345);
    EXPECT_EQ(player->getLairBadgeCount(), 2);
    // The leading 700 is overtaken by the notice read after it, so the later total of 1050 stands.
    EXPECT_EQ(player->getGold(), 1050);
    EXPECT_TRUE(result->isHeroLevelUp());
    // The old values have to be taken before the hero block is applied, since the player's hero
    // already reads 6 and 3 here.
    EXPECT_EQ(result->getOldHeroLevel(), 5);
    EXPECT_EQ(result->getOldSkillPoints(), 2);
    EXPECT_EQ(player->getHero()->getLevel(), 6);
    EXPECT_EQ(player->getHero()->getExp(), 90);
    EXPECT_EQ(player->getHero()->getSkillPoints(), 3);
    result->release();

    // The same level again: more experience and points, no level-up.
    auto* again = new ProtocolLevelAttackResult();
    // The hero is at level 6 from the lair reply, so another 6 is no level-up even though the
    // points rise from 3 to 4. This reply has no leading gold and no badge count.
    deliverReply(again, Wire().i64(10).i32(0).add(hero(6, 120, 4)));
    ASSERT_EQ(again->getResult(), 0);
    EXPECT_FALSE(again->isHeroLevelUp());
    EXPECT_EQ(player->getHero()->getSkillPoints(), 4);
    again->release();
}

TEST_F(FightMessagesTest, AFightSettledAlreadyTakesItemsCraftsAndTheHero)
{
    auto* result = new ProtocolLevelAttackResult();
    // The failure still has a body: one item entry (item 100, now 4), one craft entry (7, 2), then
    // the hero at its unchanged level 5.
    deliverFailure(result, 20019, Wire().i32(1).i32(100).i32(4).i32(1).i32(7).i32(2).add(hero(5, 40, 2)));
    EXPECT_EQ(result->getErrorCode(), 20019);
    EXPECT_EQ(player->getItemCount(100), 4);
    EXPECT_EQ(player->getHero()->getExp(), 40);
    EXPECT_FALSE(result->isHeroLevelUp());
    result->release();
}

TEST_F(FightMessagesTest, AServerFoughtLairFightBecomesTheCurrentFightWithItsLoot)
{
    auto* run = new ProtocolMapLairAutoRun(nullptr);
    Wire reply = Wire().add(gold(500)).i32(100).i32(6).i64(77).i32(1).i32(0);
    // Three loot entries, two of them for resource 800001. The fight merges those into one reward
    // of 40 + 60 = 100, which with the item makes the count of 2 checked below.
    reply.i32(3).i32(1).i32(800001).i64(40).i32(1).i32(800001).i64(60).i32(2).i32(100).i32(1);
    reply.add(hero(5, 10, 2));
    deliverReply(run, reply);
    ASSERT_EQ(run->getResult(), 0);
    EXPECT_EQ(run->getExpGained(), 77);
    EXPECT_EQ(player->getLairBadgeCount(), 1);
    LevelCombatData* fight = LevelCombatData::sharedLevelCombatData();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->getMode(), 1);
    ASSERT_EQ(fight->getLoot()->count(), 2u);
    EXPECT_EQ(static_cast<Reward*>(fight->getLoot()->objectAtIndex(0))->getAmount(), 100);
    run->release();
}

TEST_F(FightMessagesTest, ALevelWithoutClearsLeftShowsThemAllMade)
{
    LevelData* progress = LevelData::create(CampaignCache::sharedCampaignCache()->findLevel(101));
    progress->setStars(3);
    auto* attack = new ProtocolLevelAttack(progress, nullptr);
    // The body holds gold and nothing else, so the 10 clears shown afterwards are not sent by the
    // server but set on the client when it meets error 20014.
    deliverFailure(attack, 20014, gold(5));
    EXPECT_EQ(attack->getErrorCode(), 20014);
    EXPECT_EQ(progress->getChallengeCount(), 10);
    EXPECT_EQ(player->getGold(), 5);
    attack->release();

    auto* run = new ProtocolLevelAutoRun(progress);
    // The hero goes from 5 to 7, which is told as a level-up, while the old level reads 0 on this
    // path.
    deliverFailure(run, 20014, Wire().add(gold(6)).i32(100).i32(2).add(hero(7, 1, 1)));
    EXPECT_EQ(run->getErrorCode(), 20014);
    EXPECT_TRUE(run->isHeroLevelUp());
    EXPECT_EQ(run->getOldHeroLevel(), 0);
    EXPECT_EQ(player->getItemCount(100), 2);
    run->release();

    auto* reset = new ProtocolLevelDataReset(progress);
    // A reply without fields is enough: the clears go from 10 back to 0 and the stars stay.
    deliverReply(reset);
    EXPECT_EQ(progress->getChallengeCount(), 0);
    EXPECT_EQ(progress->getStars(), 3);
    reset->release();
    progress->release();
}

TEST_F(FightMessagesTest, AServerFoughtLevelStoresItsClearsAndLootAndAHeroWithoutLevelUp)
{
    LevelData* progress = LevelData::create(CampaignCache::sharedCampaignCache()->findLevel(102));
    auto* run = new ProtocolLevelAutoRun(progress);
    // Item 100 with 1 left, 4 clears, gold 300, experience 55 and no notices; the loot and the
    // hero follow.
    Wire reply = Wire().i32(100).i32(1).i32(4).add(gold(300)).i64(55).i32(0);
    reply.i32(1).i32(3).i32(7).i32(2).add(hero(5, 70, 2));
    deliverReply(run, reply);
    ASSERT_EQ(run->getResult(), 0);
    EXPECT_EQ(progress->getChallengeCount(), 4);
    EXPECT_EQ(run->getExpGained(), 55);
    EXPECT_FALSE(run->isHeroLevelUp());
    LevelCombatData* fight = LevelCombatData::sharedLevelCombatData();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->getMode(), 0);
    EXPECT_EQ(fight->getLevel(), progress->getLevel());
    EXPECT_EQ(fight->getLoot()->count(), 1u);
    run->release();

    auto* noItem = new ProtocolLevelAutoRun(progress);
    // Nothing may remain in the buffer, which shows that the item and hero blocks are read on this
    // failure too.
    deliverFailure(noItem, 20010, Wire().i32(100).i32(0).add(hero(5, 70, 2)));
    EXPECT_EQ(noItem->getErrorCode(), 20010);
    EXPECT_EQ(noItem->getReceiveBuffer()->getRemaining(), 0);
    noItem->release();
    progress->release();
}

TEST_F(FightMessagesTest, BothFightResultsReportTheCurrentFightWhenSent)
{
    LevelCombatData* fight = LevelCombatData::create(nullptr, 1);
    // The two amounts share one property and merge to 3000000040. That is above the int32 maximum
    // of 2147483647, so the report carries one entry held at 0x7fffffff.
    for (int64_t amount : {40LL, 3000000000LL}) {
        auto* food = new RewardResource();
        food->setPropertyId(800001);
        food->setResourceAmount(amount);
        fight->addLoot(food);
        food->release();
    }
    auto* lair = new ProtocolMapAttackLairResult();
    auto* level = new ProtocolLevelAttackResult();
    // Built before the fight is current: the report is taken when the message is encoded.
    LevelCombatData::setSharedLevelCombatData(fight);
    // The shared slot keeps the fight alive from here, through both encodings.
    fight->release();
    const Wire report = Wire().i64(0).i64(0).i32(0).i64(0).i32(1).i32(1).i32(800001).i32(0x7fffffff);
    EXPECT_EQ(encodedBytes(lair), expectedRequest(40613, report));
    EXPECT_EQ(encodedBytes(level), expectedRequest(40456, report));
    lair->release();
    level->release();
}

}  // namespace
