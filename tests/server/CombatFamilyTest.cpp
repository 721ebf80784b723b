#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MapServerTest.h"
#include "data/campaign/Campaign.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/Level.h"
#include "data/gear/GearCraftData.h"
#include "model/army/TroopArmy.h"
#include "model/campaign/CampaignData.h"
#include "model/campaign/FloorCombatData.h"
#include "model/campaign/LevelCombatData.h"
#include "model/campaign/LevelData.h"
#include "model/Hero.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "protocol/campaign/ProtocolLevelAttack.h"
#include "protocol/campaign/ProtocolLevelAttackResult.h"
#include "protocol/campaign/ProtocolLevelAutoRun.h"
#include "protocol/campaign/ProtocolQueryCampaignData.h"
#include "protocol/campaign/ProtocolQueryLevelData.h"
#include "protocol/map/ProtocolMapAttackLairLevel.h"
#include "protocol/map/ProtocolMapAttackLairResult.h"
#include "protocol/map/ProtocolMapCamp.h"

namespace {

constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;

class CombatFamilyTest : public MapServerTest
{
protected:
    ~CombatFamilyTest() override { LevelCombatData::setSharedLevelCombatData(nullptr); }

    static Wire oneRow(int32_t troop, int32_t count) { return Wire().i32(1).i32(troop).i32(count); }

    // A fight report as the level combat screen writes it; loot entries are (type, id, amount).
    static Wire report(int32_t code, int64_t strength, int32_t percent, int64_t killed,
                       const std::vector<std::array<int32_t, 3>>& loot = {})
    {
        Wire w;
        w.i32(code).i64(strength).i64(0).i32(percent).i64(killed).i32(static_cast<int32_t>(loot.size()));
        for (const auto& entry : loot) w.i32(entry[0]).i32(entry[1]).i32(entry[2]);
        return w;
    }

    // The result code of a level attack, its reply decoded by the client's request.
    int32_t attackLevel(int32_t level, int32_t count, LevelData** data = nullptr)
    {
        LevelData* levelData = held(LevelData::create(CampaignCache::sharedCampaignCache()->findLevel(level)));
        auto* attack = new ProtocolLevelAttack(levelData, troops(1, count));
        EXPECT_TRUE(exchange(attack, Wire().i32(40455).i32(level).add(oneRow(1, count))));
        const int32_t result = attack->getErrorCode();
        attack->release();
        if (data != nullptr) *data = levelData;
        return result;
    }

    // The result code and experience of a level report.
    std::pair<int32_t, int64_t> reportLevel(const Wire& bytes)
    {
        auto* result = new ProtocolLevelAttackResult();
        EXPECT_TRUE(exchange(result, bytes));
        const std::pair<int32_t, int64_t> out{result->getErrorCode(), result->getExpGained()};
        result->release();
        return out;
    }

    // (stars, unlocked) per campaign id, as the client reads the progress.
    std::map<int32_t, std::pair<int32_t, bool>> campaigns()
    {
        auto* query = new ProtocolQueryCampaignData();
        EXPECT_TRUE(exchange(query, Wire().i32(40451)));
        EXPECT_EQ(query->getResult(), 0);
        query->release();
        std::map<int32_t, std::pair<int32_t, bool>> out;
        CCArray* list = Player::sharedPlayer()->getCampaignDatas();
        for (unsigned int i = 0; i < list->count(); ++i) {
            auto* campaign = static_cast<CampaignData*>(list->objectAtIndex(i));
            if (campaign->getCampaign() != nullptr)
                out[campaign->getCampaign()->getId()] = {campaign->getStars(), campaign->isUnlocked()};
        }
        return out;
    }
};

int32_t enemiesOf(LevelCombatData* fight)
{
    int32_t enemies = 0;
    for (unsigned int i = 0; i < fight->getFloors()->count(); ++i)
        enemies += static_cast<int32_t>(static_cast<FloorCombatData*>(fight->getFloors()->objectAtIndex(i))->getEnemies()->count());
    return enemies;
}

TEST_F(CombatFamilyTest, ALevelFightIsDealtReportedOnceAndCountsTowardsTheCampaigns)
{
    ASSERT_FALSE(data.failed);
    start();
    ASSERT_NE(logIn(channelRegister("c")), nullptr);
    trainSwordsmen(20);
    const int64_t food = Player::sharedPlayer()->getFood();
    const int64_t ore = Player::sharedPlayer()->getOre();

    // Only the first level is open, and only troops the city has go.
    EXPECT_EQ(attackLevel(102, 5), 20004);
    EXPECT_EQ(attackLevel(101, 500), 20009);
    EXPECT_EQ(attackLevel(101, 0), 20004);
    EXPECT_EQ(attackLevel(999, 5), 20004);
    const auto before = campaigns();
    EXPECT_EQ(before.at(1), std::make_pair(0, true));
    EXPECT_EQ(before.at(2), std::make_pair(0, false));

    ASSERT_EQ(attackLevel(101, 20), 0);
    LevelCombatData* fight = LevelCombatData::sharedLevelCombatData();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->getMode(), 0);
    EXPECT_EQ(fight->getStrength(), 200);
    EXPECT_EQ(fight->getFloors()->count(), 3u);  // the level's floor count
    EXPECT_EQ(enemiesOf(fight), 2 + 3 + 4);

    // A report for a lair fight while a level fight is open is refused; then the claimed loot is
    // given up to what the floors held, the experience up to all the enemies' worth.
    auto* wrong = new ProtocolMapAttackLairResult();
    EXPECT_TRUE(exchange(wrong, report(40613, 100, 100, 1)));
    EXPECT_EQ(wrong->getErrorCode(), 20019);
    wrong->release();
    const auto [won, exp] = reportLevel(report(40456, 150, 100, 1000000000000LL,
                                                {{1, 800001, 400}, {1, 800003, 999999}, {2, 3001, 5}, {3, 77, 1}}));
    EXPECT_EQ(won, 0);
    EXPECT_EQ(exp, 2 * 20 + 3 * 40 + 4 * 60);
    // The reply's hero block tells the hero as the experience left him: two levels up (100 and
    // 300 of the sample table) with their points.
    EXPECT_EQ(Player::sharedPlayer()->getHero()->getSkillPoints(), 1 + 2 + 3);
    EXPECT_EQ(reportLevel(report(40456, 150, 100, 10)).first, 20019);
    EXPECT_EQ(Player::sharedPlayer()->getHero()->getSkillPoints(), 1 + 2 + 3);

    Player* again = logIn(channelLogin("c"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getFood(), food + 400);
    EXPECT_EQ(again->getOre(), ore + 500);
    EXPECT_EQ(again->getItemCount(3001), 5);
    const auto after = campaigns();
    EXPECT_EQ(after.at(1).first, 3);

    // The next level opens; its gear crafts are kept; progress stays across a restart.
    ASSERT_EQ(attackLevel(102, 5), 0);
    ASSERT_NE(again->getGearCraft(1), nullptr);
    const int32_t shards = again->getGearCraft(1)->getCount();
    EXPECT_EQ(reportLevel(report(40456, 10, 50, 0, {{3, 1, 2}})).first, 0);
    stop();
    start();
    Player* restarted = logIn(channelLogin("c"));
    ASSERT_NE(restarted, nullptr);
    ASSERT_NE(restarted->getGearCraft(1), nullptr);
    EXPECT_EQ(restarted->getGearCraft(1)->getCount(), shards + 2);
    EXPECT_EQ(campaigns().at(1).first, 3 + 1);
}

// A reported fight is won with the stars the fight screen shows: one below the second threshold
// (40, 70, 100 in the sample), however little was killed, which opens the next level.
TEST_F(CombatFamilyTest, AReportedFightEarnsTheStarsTheFightScreenShows)
{
    ASSERT_FALSE(data.failed);
    start();
    ASSERT_NE(logIn(channelRegister("stars")), nullptr);
    trainSwordsmen(10);
    struct Case
    {
        int32_t level;
        int32_t percent;
        int32_t stars;  // of the first campaign, after it
    };
    const std::vector<Case> cases = {
        {101, 20, 1}, {102, 69, 2}, {101, 70, 3}, {101, 99, 3}, {101, 100, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " at " << c.percent << "%");
        ASSERT_EQ(attackLevel(c.level, 5), 0);
        ASSERT_EQ(reportLevel(report(40456, 50, c.percent, 0)).first, 0);
        EXPECT_EQ(campaigns().at(1).first, c.stars);
    }
}

// A fight's experience is the hero's: he rises by the sample table (100 to level 2, 300 more to
// level 3), gains each new level's skill points, and keeps it all across a restart.
TEST_F(CombatFamilyTest, AFightsExperienceRaisesTheHeroByTheTableAndIsKept)
{
    ASSERT_FALSE(data.failed);
    start();
    ASSERT_NE(logIn(channelRegister("x")), nullptr);
    trainSwordsmen(20);
    struct Fight
    {
        int64_t killed;
        bool levelUp;
        int32_t level;
        int64_t exp;
        int32_t points;
    };
    // Level 101's enemies are worth 400 in all.
    const Fight fights[] = {
        {80, false, 1, 80, 1},
        {280, true, 2, 260, 1 + 2},
        {39, false, 2, 299, 1 + 2},
        {400, true, 3, 399, 1 + 2 + 3},
    };
    for (const Fight& expected : fights) {
        SCOPED_TRACE(expected.killed);
        ASSERT_EQ(attackLevel(101, 10), 0);
        const int32_t before = Player::sharedPlayer()->getHero()->getLevel();
        auto* result = new ProtocolLevelAttackResult();
        EXPECT_TRUE(exchange(result, report(40456, 100, 100, expected.killed)));
        EXPECT_EQ(result->getErrorCode(), 0);
        EXPECT_EQ(result->getExpGained(), expected.killed);
        EXPECT_EQ(result->isHeroLevelUp(), expected.levelUp);
        EXPECT_EQ(result->getOldHeroLevel(), before);
        result->release();
        const Hero* hero = Player::sharedPlayer()->getHero();
        EXPECT_EQ(hero->getLevel(), expected.level);
        EXPECT_EQ(hero->getExp(), expected.exp);
        EXPECT_EQ(hero->getSkillPoints(), expected.points);
    }

    stop();
    start();
    Player* restarted = logIn(channelLogin("x"));
    ASSERT_NE(restarted, nullptr);
    EXPECT_EQ(restarted->getHero()->getLevel(), 3);
    EXPECT_EQ(restarted->getHero()->getExp(), 399);
    EXPECT_EQ(restarted->getHero()->getSkillPoints(), 1 + 2 + 3);
}

TEST_F(CombatFamilyTest, ALevelTakesItsMostClearsADayAndAgainTheNextDay)
{
    ASSERT_FALSE(data.failed);
    start();
    ASSERT_NE(logIn(channelRegister("d")), nullptr);
    trainSwordsmen(5);
    const int32_t most = CampaignCache::sharedCampaignCache()->findLevel(101)->getClearTimesMax();
    ASSERT_GT(most, 0);
    for (int32_t i = 0; i < most; ++i) {
        ASSERT_EQ(attackLevel(101, 5), 0) << "clear " << i;
        ASSERT_EQ(reportLevel(report(40456, 10, 0, 0)).first, 0);
    }
    LevelData* full = nullptr;
    EXPECT_EQ(attackLevel(101, 5, &full), 20014);
    EXPECT_EQ(full->getChallengeCount(), most);
    // Fights that killed nothing earned the one star the fight screen shows.
    EXPECT_EQ(campaigns().at(1).first, 1);

    serverNow += kDayMs;
    EXPECT_EQ(attackLevel(101, 5), 0);
}

// The day's count is taken when the fight is dealt: a lost fight counts, and so does one never
// reported (the client closed on the floor), as the campaign screen counts them.
TEST_F(CombatFamilyTest, EveryFightDealtCountsAgainstTheDaysMostLostOrNeverReported)
{
    ASSERT_FALSE(data.failed);
    start();
    ASSERT_NE(logIn(channelRegister("lost")), nullptr);
    trainSwordsmen(10);
    const auto usedToday = [&] {
        auto* all = new ProtocolQueryCampaignData();
        EXPECT_TRUE(exchange(all, Wire().i32(40451)));
        all->release();
        CampaignData* campaign = Player::sharedPlayer()->getCampaignData(1);
        EXPECT_NE(campaign, nullptr);
        if (campaign == nullptr) return -1;
        auto* query = new ProtocolQueryLevelData(campaign);
        EXPECT_TRUE(exchange(query, Wire().i32(40452).i32(1)));
        EXPECT_EQ(query->getResult(), 0);
        query->release();
        return static_cast<LevelData*>(campaign->getLevels()->objectAtIndex(0))->getChallengeCount();
    };
    EXPECT_EQ(usedToday(), 0);
    ASSERT_EQ(attackLevel(101, 5), 0);
    EXPECT_EQ(usedToday(), 1);
    ASSERT_EQ(reportLevel(report(40456, 10, 0, 0)).first, 0);  // a defeat
    EXPECT_EQ(usedToday(), 1);
    ASSERT_EQ(attackLevel(101, 5), 0);
    ASSERT_EQ(reportLevel(report(40456, 10, 0, 0)).first, 0);
    ASSERT_EQ(attackLevel(101, 5), 0);  // left on the floor
    EXPECT_EQ(usedToday(), 3);
    // As the file keeps it.
    stop();
    start();
    ASSERT_NE(logIn(channelLogin("lost")), nullptr);
    EXPECT_EQ(usedToday(), 3);
}

TEST_F(CombatFamilyTest, AnArmyAtALairFightsItOnTheFloorAndWalksHome)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("l"));
    ASSERT_NE(player, nullptr);
    const int64_t playerId = player->getPlayerId();
    trainSwordsmen(30);
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    WorldMapItem* lair = nearest(map, 2, player->getCityY(), player->getCityX());
    ASSERT_NE(lair, nullptr);

    auto lairFight = [&](int32_t order) {
        auto* fight = new ProtocolMapAttackLairLevel(nullptr, held(TroopArmy::create()));
        EXPECT_TRUE(exchange(fight, Wire().i32(40612).i32(0).i64(playerId).i32(order)));
        const int32_t result = fight->getErrorCode();
        fight->release();
        return result;
    };
    auto* march = new ProtocolMapCamp(nullptr, nullptr);
    ASSERT_TRUE(exchange(march, Wire().i32(40611).i32(lair->getRow()).i32(lair->getColumn()).add(oneRow(1, 30))));
    ASSERT_NE(march->getMarch(), nullptr);
    const int32_t order = march->getMarch()->getOrderId();
    const int64_t move = static_cast<PendingOrderTroopMarch*>(march->getMarch())->getMoveDuration();
    march->release();

    // Not before the army stands at the lair, and never for an army of no one's.
    EXPECT_EQ(lairFight(order), 20004);
    EXPECT_EQ(lairFight(order + 100), 20004);
    runClock(move);
    ASSERT_EQ(lairFight(order), 0);
    LevelCombatData* fight = LevelCombatData::sharedLevelCombatData();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->getMode(), 1);
    EXPECT_EQ(fight->getStrength(), 300);
    ASSERT_NE(fight->getLevel(), nullptr);
    EXPECT_GT(enemiesOf(fight), 0);

    EXPECT_EQ(reportLevel(report(40456, 1, 100, 1)).first, 20019);
    auto* result = new ProtocolMapAttackLairResult();
    EXPECT_TRUE(exchange(result, report(40613, 250, 100, 5)));
    EXPECT_EQ(result->getErrorCode(), 0);
    EXPECT_EQ(result->getExpGained(), 5);
    result->release();
    EXPECT_EQ(player->getHero()->getExp(), 5);
    auto* twice = new ProtocolMapAttackLairResult();
    EXPECT_TRUE(exchange(twice, report(40613, 250, 100, 5)));
    EXPECT_EQ(twice->getErrorCode(), 20019);
    twice->release();
    // Its stay over, the army is no longer at the lair.
    EXPECT_EQ(lairFight(order), 20004);
}

TEST_F(CombatFamilyTest, ShortAndHostileFightFieldsGetNoAnswerThatBreaksTheConnection)
{
    ASSERT_FALSE(data.failed);
    start();
    ASSERT_NE(logIn(channelRegister("h")), nullptr);
    trainSwordsmen(5);
    ASSERT_EQ(attackLevel(101, 5), 0);
    const std::vector<std::pair<std::string, Wire>> cases = {
        {"attack without troops", Wire().i32(40455).i32(101)},
        {"report cut in its loot", Wire().i32(40456).i64(1).i64(0).i32(100).i64(0).i32(3).i32(1)},
        {"report with a huge loot count", Wire().i32(40456).i64(1).i64(0).i32(100).i64(0).i32(INT32_MAX)},
        {"report with a negative count", Wire().i32(40456).i64(1).i64(0).i32(100).i64(0).i32(-1)},
        {"lair fight without a location", Wire().i32(40612)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        client->exchange(bytes.bytes());
    }
    // The fight the hostile reports named is still open, and the connection still answers.
    EXPECT_EQ(reportLevel(report(40456, 10, -50, -7, {{1, 800001, -300}})).first, 0);
    EXPECT_EQ(campaigns().at(1).first, 1) << "a share below nothing counts as nothing killed";
}

// A lair fight dealt to an army is over once the server fights it instead or the army is called
// back: the report that comes after gets the settled answer and pays nothing.
TEST_F(CombatFamilyTest, ALairFightEndsWhenItsArmyIsAutoRunOrCalledBack)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("once"));
    ASSERT_NE(player, nullptr);
    const int64_t playerId = player->getPlayerId();
    allowMoreMarches(playerId, 1);
    trainSwordsmen(60);
    // Two fights: the day's free one and one bought.
    ASSERT_TRUE(client->exchange(Wire().i32(40015).bytes()).has_value());
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    WorldMapItem* lair = nearest(map, 2, player->getCityY(), player->getCityX());
    ASSERT_NE(lair, nullptr);
    const Wire toLair = Wire().i32(40611).i32(lair->getRow()).i32(lair->getColumn()).add(oneRow(1, 30));
    std::vector<int32_t> orders;
    int64_t move = 0;
    for (int i = 0; i < 2; ++i) {
        auto* march = new ProtocolMapCamp(nullptr, nullptr);
        EXPECT_TRUE(exchange(march, toLair));
        ASSERT_NE(march->getMarch(), nullptr);
        orders.push_back(march->getMarch()->getOrderId());
        move = std::max(move, static_cast<PendingOrderTroopMarch*>(march->getMarch())->getMoveDuration());
        march->release();
    }
    runClock(move);
    ServerPlayer& stored = service().player(static_cast<size_t>(service().findPlayerId(playerId)));

    struct Case
    {
        std::string name;
        Wire ends;
    };
    const std::vector<Case> cases = {
        {"auto-run", Wire().i32(40617).i32(0).i64(playerId).i32(orders[0])},
        {"called back", Wire().i32(40653).i32(0).i64(playerId).i32(orders[1])},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        auto* fight = new ProtocolMapAttackLairLevel(nullptr, held(TroopArmy::create()));
        EXPECT_TRUE(exchange(fight, Wire().i32(40612).i32(0).i64(playerId).i32(orders[i])));
        ASSERT_EQ(fight->getErrorCode(), 0);
        fight->release();
        const std::optional<WireBytes> ended = client->exchange(cases[i].ends.bytes());
        ASSERT_TRUE(ended.has_value() && ended->size() >= 8);
        ASSERT_EQ(readBigEndian32(ended->data() + 4), 0);
        const int64_t exp = stored.hero.exp;
        const int64_t food = stored.food;

        auto* result = new ProtocolMapAttackLairResult();
        EXPECT_TRUE(exchange(result, report(40613, 250, 100, 5, {{1, 800001, 100}})));
        EXPECT_EQ(result->getErrorCode(), 20019);
        result->release();
        EXPECT_EQ(stored.hero.exp, exp);
        EXPECT_EQ(stored.food, food);
    }
}

// Whatever a won fight gives, its reply tells in its notices, each with the amount and what the
// player holds after it, so that the client's stores show it at once: a level fight reported, a
// lair fight reported and a level the server fights itself.
TEST_F(CombatFamilyTest, AFightsReplyCarriesTheNoticesOfWhatItGave)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("loot"));
    ASSERT_NE(player, nullptr);
    const int64_t playerId = player->getPlayerId();
    ServerPlayer& stored = service().player(static_cast<size_t>(service().findPlayerId(playerId)));
    trainSwordsmen(60);
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    WorldMapItem* lair = nearest(map, 2, player->getCityY(), player->getCityX());
    ASSERT_NE(lair, nullptr);

    using Loot = std::vector<std::array<int32_t, 3>>;  // type, id, amount
    struct Case
    {
        std::string name;
        // Readies the fight; the request that ends it, the loot it gives and the client's message.
        std::function<void(Wire&, Loot&, MIProtocol*&)> ready;
    };
    const std::vector<Case> cases = {
        {"a level fight",
         [&](Wire& request, Loot& loot, MIProtocol*& reply) {
             ASSERT_EQ(attackLevel(101, 10), 0);
             loot = {{1, 800001, 400}, {1, 800003, 500}, {2, 3001, 5}};
             request = report(40456, 100, 100, 10, loot);
             reply = new ProtocolLevelAttackResult();
         }},
        {"a lair fight",
         [&](Wire& request, Loot& loot, MIProtocol*& reply) {
             auto* march = new ProtocolMapCamp(nullptr, nullptr);
             ASSERT_TRUE(exchange(
                 march, Wire().i32(40611).i32(lair->getRow()).i32(lair->getColumn()).add(oneRow(1, 30))));
             ASSERT_NE(march->getMarch(), nullptr);
             const int32_t order = march->getMarch()->getOrderId();
             const int64_t move = static_cast<PendingOrderTroopMarch*>(march->getMarch())->getMoveDuration();
             march->release();
             runClock(move);
             auto* fight = new ProtocolMapAttackLairLevel(nullptr, held(TroopArmy::create()));
             EXPECT_TRUE(exchange(fight, Wire().i32(40612).i32(0).i64(playerId).i32(order)));
             ASSERT_EQ(fight->getErrorCode(), 0);
             fight->release();
             ASSERT_TRUE(stored.campaign.fight.has_value());
             for (const ServerCampaignPlayer::Loot& offered : stored.campaign.fight->loot)
                 loot.push_back({offered.type, offered.id, static_cast<int32_t>(offered.amount)});
             ASSERT_FALSE(loot.empty());
             request = report(40613, 250, 100, 5, loot);
             reply = new ProtocolMapAttackLairResult();
         }},
        {"an auto-run",
         [&](Wire& request, Loot& loot, MIProtocol*& reply) {
             ServerCampaignPlayer::LevelProgress& progress = stored.campaign.levels[101];
             progress.stars = 3;
             progress.day = serverNow.load() / kDayMs;
             stored.items.add(3800, 1);
             stored.campaign.energy = 50;
             stored.campaign.energyStamp = serverNow.load();
             // The level's loot, as the bundle lists it.
             loot = {{1, 800001, 500}, {1, 800003, 500}, {2, 3001, 5}, {2, 3002, 5}};
             request = Wire().i32(40457).i32(101);
             reply = new ProtocolLevelAutoRun(
                 held(LevelData::create(CampaignCache::sharedCampaignCache()->findLevel(101))));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wire request;
        Loot loot;
        MIProtocol* reply = nullptr;
        c.ready(request, loot, reply);
        ASSERT_NE(reply, nullptr);
        held(reply);
        // The notice group as the player's holdings after each gift make it.
        ServerPlayer after = stored;
        Wire notices;
        notices.i32(static_cast<int32_t>(loot.size()));
        for (const auto& [type, id, amount] : loot) {
            if (type == 1) {
                int64_t& stock = id == 800001 ? after.food : id == 800002 ? after.silver : after.ore;
                stock += amount;
                notices.i32(0).i64(amount).i32(id).i64(stock);
            } else if (type == 2) {
                after.items.add(id, amount);
                notices.i32(1).i32(amount).i32(id).i32(static_cast<int32_t>(after.items.count(id)));
            } else {
                after.gear.crafts[id] += amount;
                notices.i32(2).i32(amount).i32(id).i32(id).i32(after.gear.crafts[id]);
            }
        }
        const std::optional<WireBytes> answer = client->exchange(request.bytes());
        ASSERT_TRUE(answer.has_value() && answer->size() >= 8);
        ASSERT_EQ(readBigEndian32(answer->data() + 4), 0);
        EXPECT_NE(std::search(answer->begin(), answer->end(), notices.bytes().begin(), notices.bytes().end()),
                  answer->end());
        // The client reads the reply whole and its stores show what the server holds.
        MISocketBuffer* buffer = receiveBufferOf(*answer, 4);
        reply->setReceiveBuffer(buffer);
        buffer->release();
        reply->decode();
        EXPECT_EQ(reply->getReceiveBuffer()->getRemaining(), 0);
        EXPECT_FALSE(reply->getReceiveBuffer()->isOverrun());
        for (const auto& [type, id, amount] : loot) {
            if (type == 1) {
                const auto ofId = [id](int64_t food, int64_t silver, int64_t ore) {
                    return id == 800001 ? food : id == 800002 ? silver : ore;
                };
                EXPECT_EQ(ofId(player->getFood(), player->getSilver(), player->getOre()),
                          ofId(stored.food, stored.silver, stored.ore))
                    << id;
            } else if (type == 2) {
                EXPECT_EQ(player->getItemCount(id), stored.items.count(id)) << id;
            } else if (type == 3) {
                ASSERT_NE(player->getGearCraft(id), nullptr);
                EXPECT_EQ(player->getGearCraft(id)->getCount(), stored.gear.crafts[id]) << id;
            }
        }
    }
}

}  // namespace
