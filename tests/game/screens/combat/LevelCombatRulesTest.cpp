#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "data/CampaignCache.h"
#include "data/Level.h"
#include "data/CampaignEnemyData.h"
#include "data/CampaignEnemySkillData.h"
#include "data/CurseData.h"
#include "framework/MIRandom.h"
#include "game/data/SampleGameData.h"
#include "game/model/ModelTestSupport.h"
#include "model/FloorCombatData.h"
#include "model/LevelCombatData.h"
#include "model/LevelSlot.h"
#include "model/LevelSlotDrop.h"
#include "screens/combat/LevelCombatRules.h"
#include "screens/combat/LevelCombatView.h"

namespace {

struct SkillRow {
    int32_t id;
    int32_t a;
    int32_t b;
};

// An enemy record: id 1, skills, health, status counter (shield), type, experience.
Wire enemyRecord(int64_t health, const std::vector<SkillRow>& skills = {}, int32_t shield = 0, int32_t type = 1)
{
    Wire w;
    w.i32(1).i32(static_cast<int32_t>(skills.size()));
    for (const SkillRow& s : skills) w.i32(s.id).i32(s.a).i32(s.b);
    return w.i64(health).i32(shield).i32(type).i64(25);
}

// Writes what the rules asked for, with flights of fixed length, so a turn's time can be checked.
class RecordingView : public LevelCombatView
{
public:
    static constexpr float kEnemyFlight = 0.4f;
    static constexpr float kPlayerFlight = 0.3f;
    static constexpr float kRedirectFlight = 0.2f;
    static constexpr float kCountdownStrike = 0.6f;

    std::vector<std::string> calls;
    std::vector<int64_t> strengths;

    void note(const std::string& what) { calls.push_back(what); }
    bool saw(const std::string& what) const
    {
        for (const std::string& call : calls)
            if (call == what) return true;
        return false;
    }
    static std::string at(int32_t r, int32_t c) { return " " + std::to_string(r) + "," + std::to_string(c); }

    void showSkillIcon(int32_t r, int32_t c, int32_t id, float) override { note("icon " + std::to_string(id) + at(r, c)); }
    void playResist(int32_t r, int32_t c, float) override { note("resist" + at(r, c)); }
    void playFog(int32_t, int32_t, float) override {}
    void playResurrect(int32_t r, int32_t c, float) override { note("resurrect" + at(r, c)); }
    void playBanish(int32_t, int32_t, float) override {}
    void playBlaze(int32_t, int32_t, float) override {}
    void playIce(int32_t, int32_t, float) override {}
    void playFireBall(int32_t, int32_t, int32_t, int32_t, float) override {}
    void showCurseDamage(int32_t r, int32_t c, float) override { note("curse damage" + at(r, c)); }
    void showExp(int32_t, int32_t, int64_t, float) override {}
    void showReward(Reward*, int32_t r, int32_t c, float) override { note("reward" + at(r, c)); }
    void revealEnemy(int32_t r, int32_t c) override { note("enemy" + at(r, c)); }
    void clearCell(int32_t, int32_t) override {}
    void removeEnemy(int32_t r, int32_t c, float) override { note("dead" + at(r, c)); }
    void showDrop(LevelSlotDrop* drop, int32_t r, int32_t c, int32_t, int32_t, float) override
    {
        note("drop " + std::to_string(drop->getType()) + at(r, c));
    }
    void playPowerUp(int32_t r, int32_t c, float) override { note("power up" + at(r, c)); }
    void playGainShield(int32_t r, int32_t c, float) override { note("shield" + at(r, c)); }
    void playShieldBreak(int32_t r, int32_t c, float) override { note("shield break" + at(r, c)); }
    void showHealth(int32_t, int32_t, int64_t, float) override {}
    void refreshEnemyLook(int32_t, int32_t, float) override {}
    void refreshCountdown(int32_t, int32_t, float) override {}
    float playCountdownAttack(int32_t r, int32_t c, float) override
    {
        note("countdown strike" + at(r, c));
        return kCountdownStrike;
    }
    float playEnemyAttack(int64_t, int32_t, int32_t, int32_t, int64_t strength, float) override
    {
        strengths.push_back(strength);
        return kEnemyFlight;
    }
    float playPlayerAttack(int32_t, int32_t, float) override { return kPlayerFlight; }
    float playRedirect(int32_t, int32_t, int32_t r, int32_t c, float) override
    {
        note("redirect" + at(r, c));
        return kRedirectFlight;
    }
    void playManaDrain(float) override { note("mana drain"); }
    void playShards(bool mana, int32_t, int32_t, float) override { note(mana ? "blue shards" : "yellow shards"); }
    void showStrengthChange(int64_t) override {}
    void setStrengthDisplay(int64_t strength) override { strengths.push_back(strength); }
    void refreshMana() override {}
    void refuseTouch(int32_t r, int32_t c, bool enemy) override { note((enemy ? "refused enemy" : "refused") + at(r, c)); }
    void clearAims() override { note("clear aims"); }
    void useStair(int32_t type) override { note("stair " + std::to_string(type)); }
};

class LevelCombatRulesTest : public ModelTest
{
protected:
    LevelCombatRulesTest()
    {
        EXPECT_FALSE(data.failed);
        useScriptedDraws();
    }
    // Every draw the rules make comes from the script; one more fails the test.
    void useScriptedDraws()
    {
        MIRandom::setSource([this] {
            if (draws.empty()) {
                ADD_FAILURE() << "a draw nobody scripted";
                return 0.99f;
            }
            const float next = draws.front();
            draws.pop_front();
            return next;
        });
    }
    ~LevelCombatRulesTest() override
    {
        EXPECT_TRUE(draws.empty()) << draws.size() << " scripted draws left";
        LevelCombatData::setSharedLevelCombatData(nullptr);
        MIRandom::setSource({});
    }

    // A fight (strength 1000, mana 5, param 7 of 500) with these campaign skills and one floor,
    // emptied: every tile covered, nothing on it.
    LevelCombatData* installFight(const std::vector<SkillRow>& campaignSkills = {}, int32_t floors = 1)
    {
        Wire record;
        for (int32_t i = 1; i <= 6; ++i) record.i32(i);
        record.i32(500).i64(1000).i64(0).i32(5).i32(static_cast<int32_t>(campaignSkills.size()));
        for (const SkillRow& s : campaignSkills) record.i32(s.id).i32(s.a).i32(s.b);
        record.i32(0).i32(floors);
        for (int32_t f = 0; f < floors; ++f) record.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1).add(enemyRecord(10));
        // The layout's own draws come from a fixed stream.
        MIRandom::setSource([n = 0]() mutable { return static_cast<float>((n++ * 7) % 30) / 30.0f; });
        fight = LevelCombatData::create(CampaignCache::sharedCampaignCache()->findLevel(101), 0);
        LevelCombatData::setSharedLevelCombatData(fight);
        fight->release();
        MISocketBuffer* buffer = record.buffer();
        EXPECT_TRUE(fight->readFromBuffer(buffer));
        buffer->release();
        useScriptedDraws();
        FloorCombatData* floor = fight->getCurrentFloor();
        for (int32_t r = 0; r < FloorCombatData::kRows; ++r) {
            for (int32_t c = 0; c < FloorCombatData::kColumns; ++c) {
                LevelSlot* slot = floor->getSlot(r, c);
                slot->setEnemy(nullptr);
                slot->setDrop(nullptr);
                slot->setRevealed(false);
            }
        }
        return fight;
    }
    LevelSlot* slot(int32_t r, int32_t c) { return fight->getCurrentFloor()->getSlot(r, c); }
    // Puts a revealed enemy on the tile.
    CampaignEnemyData* place(int32_t r, int32_t c, const Wire& record, bool revealed = true)
    {
        auto* enemy = new CampaignEnemyData();
        MISocketBuffer* buffer = record.buffer();
        EXPECT_TRUE(enemy->readFromBuffer(buffer));
        buffer->release();
        slot(r, c)->setEnemy(enemy);
        slot(r, c)->setRevealed(revealed);
        enemy->release();
        return enemy;
    }
    void reveal(int32_t r, int32_t c) { slot(r, c)->setRevealed(true); }

    SampleGameData data;
    LevelCombatData* fight = nullptr;
    RecordingView view;
    std::deque<float> draws;

    LevelCombatRules make() { return LevelCombatRules(fight, &view); }
};

TEST_F(LevelCombatRulesTest, PerMilleTruncatesTowardZeroAndSaturates)
{
    struct Case {
        int64_t value;
        int64_t perMille;
        int64_t expected;
    };
    const Case cases[] = {
        {100, 500, 50},
        {-999, 1, 0},
        {-1999, 500, -999},
        {1999, 500, 999},
        {5000000000LL, 1000, 5000000000LL},
        {INT64_MAX, 2000, INT64_MAX},
        {INT64_MIN, 2000, INT64_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelCombatRules::perMille(c.value, c.perMille), c.expected) << c.value << " x " << c.perMille;
}

// One touch on a revealed enemy at (1, 1): what the player has left, what the enemy has left,
// how long it took.
TEST_F(LevelCombatRulesTest, TheExchangeFollowsTheEnemysSkillsAndTheFloorsCurses)
{
    using V = RecordingView;
    struct Case {
        const char* name;
        Wire enemy;
        int32_t morale;
        std::deque<float> draws;
        int64_t strength;
        int64_t enemyLeft;  // -1: dead
        float time;
        const char* seen;
    };
    const Case cases[] = {
        {"plain kill", enemyRecord(100), 1000, {}, 900, -1, V::kEnemyFlight + V::kPlayerFlight, "dead 1,1"},
        {"half morale", enemyRecord(100), 500, {}, 900, 50, V::kEnemyFlight + V::kPlayerFlight, ""},
        {"shield takes the first blow", enemyRecord(100, {}, 1), 1000, {}, 900, 100,
         V::kEnemyFlight + V::kPlayerFlight + LevelCombatTimes::kShieldBreak, "shield break 1,1"},
        {"untouchable resists", enemyRecord(100, {{5, 0, 0}}), 1000, {}, 900, 100,
         V::kEnemyFlight + V::kPlayerFlight + LevelCombatTimes::kSkillIcon + LevelCombatTimes::kResist, "resist 1,1"},
        {"strikes twice", enemyRecord(100, {{19, 0, 50}}), 1000, {0.4f}, 800, -1,
         2 * V::kEnemyFlight + LevelCombatTimes::kSkillIcon + V::kPlayerFlight, "icon 19 1,1"},
        {"second strike missed", enemyRecord(100, {{19, 0, 50}}), 1000, {0.6f}, 900, -1,
         V::kEnemyFlight + V::kPlayerFlight, ""},
        {"mana drain", enemyRecord(100, {{13, 0, 0}}), 1000, {}, 900, -1,
         LevelCombatTimes::kSkillIcon + V::kEnemyFlight + V::kPlayerFlight, "mana drain"},
        {"comes back once", enemyRecord(100, {{1, 0, 0}}), 1000, {}, 900, 100,
         V::kEnemyFlight + V::kPlayerFlight + LevelCombatTimes::kComeBack, "resurrect 1,1"},
        // At full health (above half of the maximum) a guard of 400 takes 40 % off.
        {"guard while healthy", enemyRecord(100, {{22, 400, 0}}), 1000, {}, 900, 40,
         V::kEnemyFlight + V::kPlayerFlight + LevelCombatTimes::kSkillIcon, "icon 22 1,1"},
        // A blow of 3e9 takes it all, without wrapping; nothing is left to strike back with.
        {"64-bit blow", enemyRecord(3000000000LL), 1000, {}, -2999999000LL, 3000000000LL, V::kEnemyFlight, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.calls.clear();
        installFight();
        fight->addMorale(c.morale - 1000);
        CampaignEnemyData* enemy = place(1, 1, c.enemy);
        // The way in the player came by.
        reveal(1, 0);
        enemy->retain();
        draws = c.draws;
        LevelCombatRules combat = make();
        EXPECT_FLOAT_EQ(combat.attackEnemy(slot(1, 1)), c.time);
        EXPECT_EQ(fight->getStrength(), c.strength);
        if (c.enemyLeft < 0) {
            EXPECT_EQ(slot(1, 1)->getEnemy(), nullptr);
        } else {
            EXPECT_EQ(slot(1, 1)->getEnemy(), enemy);
            EXPECT_EQ(enemy->getHealth(), c.enemyLeft);
        }
        if (*c.seen != 0) {
            EXPECT_TRUE(view.saw(c.seen));
        }
        enemy->release();
        EXPECT_TRUE(draws.empty());
    }
}

TEST_F(LevelCombatRulesTest, AStrikeBeyondThirtyTwoBitsKillsRatherThanHeals)
{
    installFight();
    CampaignEnemyData* enemy = place(2, 2, enemyRecord(3000000000LL));
    enemy->retain();
    LevelCombatRules combat = make();
    // The player strikes alone (a first strike): 32 bits would turn -3e9 into a gain.
    combat.exchange(slot(2, 2), false, true, 0);
    EXPECT_EQ(slot(2, 2)->getEnemy(), nullptr);
    EXPECT_EQ(enemy->getHealth(), 0);
    EXPECT_EQ(fight->getKillCount(), 1);
    enemy->release();
}

TEST_F(LevelCombatRulesTest, ACurseThatTakesAllStrengthLeavesNoStrikeBack)
{
    installFight();
    CampaignEnemyData* enemy = place(1, 1, enemyRecord(100));
    // The curse an enemy of skill 6 (1000 per mille) left on the open tile (0, 0).
    CampaignEnemyData* layer = place(4, 5, enemyRecord(1, {{6, 1000, 0}}), false);
    auto* curse = new CurseData(layer->findSkill(6), 4);
    LevelSlotDrop* drop = LevelSlotDrop::create(9, curse);
    curse->release();
    slot(0, 0)->setDrop(drop);
    drop->release();
    reveal(0, 0);
    reveal(1, 0);
    draws = {0.5f};
    LevelCombatRules combat = make();
    combat.attackEnemy(slot(1, 1));
    EXPECT_EQ(fight->getStrength(), 0);
    EXPECT_EQ(enemy->getHealth(), 100);
    EXPECT_TRUE(view.saw("icon 6 1,1"));
}

}  // namespace

namespace {

TEST_F(LevelCombatRulesTest, OpeningATileFollowsWhoOpensItAndWhatLiesUnder)
{
    // A blocked tile touched by the player is refused without a turn; the floor opens it anyway.
    installFight();
    reveal(0, 0);
    LevelCombatRules combat = make();
    EXPECT_FLOAT_EQ(combat.openTile(slot(3, 3), true), 0);
    EXPECT_FALSE(slot(3, 3)->isRevealed());
    EXPECT_TRUE(view.saw("refused 3,3"));
    EXPECT_FALSE(combat.isTurnPassed());
    combat.openTile(slot(3, 3), false);
    EXPECT_TRUE(slot(3, 3)->isRevealed());
    EXPECT_FALSE(combat.isTurnPassed());

    // The entrance ends no turn; any other tile does.
    LevelSlotDrop* entrance = LevelSlotDrop::create(7, nullptr);
    slot(0, 1)->setDrop(entrance);
    entrance->release();
    combat.openTile(slot(0, 1), true);
    EXPECT_FALSE(combat.isTurnPassed());
    combat.openTile(slot(1, 0), true);
    EXPECT_TRUE(combat.isTurnPassed());
}

TEST_F(LevelCombatRulesTest, AnAmbusherStrikesWhenUncoveredAfterTheFirstStrike)
{
    // First strike (skill 0, 50 % at morale 500: half the enemy's power) fires, then the ambush.
    installFight({{0, 500, 50}});
    reveal(0, 0);
    CampaignEnemyData* enemy = place(0, 1, enemyRecord(100, {{2, 0, 0}}), false);
    draws = {0.1f};
    LevelCombatRules combat = make();
    const float time = combat.openTile(slot(0, 1), true);
    EXPECT_EQ(enemy->getHealth(), 50);
    EXPECT_EQ(fight->getStrength(), 950);
    EXPECT_EQ(fight->getMorale(), 1000);
    EXPECT_TRUE(view.saw("icon 2 0,1"));
    EXPECT_FLOAT_EQ(time, RecordingView::kPlayerFlight + LevelCombatTimes::kSkillIcon + RecordingView::kEnemyFlight);
}

TEST_F(LevelCombatRulesTest, TheEndOfATurnFiresCountdownsAndCorneredEnemiesVanish)
{
    installFight();
    // A countdown strike every turn (period 1) from an enemy of power 30.
    reveal(0, 0);
    place(0, 1, enemyRecord(30, {{3, 1, 0}}));
    LevelCombatRules combat = make();
    combat.endTurn();
    EXPECT_EQ(fight->getStrength(), 970);
    EXPECT_TRUE(view.saw("countdown strike 0,1"));
    EXPECT_FLOAT_EQ(fight->getAnimationTime(), RecordingView::kCountdownStrike);
    combat.resetTurn();

    // An untouchable enemy with every neighbour open vanishes after the next touch.
    installFight();
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c) reveal(r, c);
    CampaignEnemyData* ghost = place(1, 1, enemyRecord(50, {{5, 0, 0}}));
    ghost->retain();
    LevelCombatRules again = make();
    again.playEnemyReactions(0);
    EXPECT_EQ(slot(1, 1)->getEnemy(), nullptr);
    EXPECT_EQ(ghost->getHealth(), 0);
    EXPECT_TRUE(view.saw("dead 1,1"));
    ghost->release();
}

}  // namespace
