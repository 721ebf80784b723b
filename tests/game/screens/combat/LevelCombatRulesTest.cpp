/*
 * Plays single moves of a fight against the combat rules and checks what they do to the fight's
 * numbers and what they ask of the screen. A scenario builds a small fight from a hand-written
 * byte record, places enemies and drops on the emptied floor, makes a rules object on it and
 * touches a tile or ends a turn. The rules change the shared fight and call a recording view,
 * whose fixed flight lengths let returned times be compared with exact sums. Random draws come
 * from a queue filled by the test, which must be used up exactly. The fight has to be installed
 * before tiles are filled or rules are made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/Level.h"
#include "data/campaign/CampaignEnemyData.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "data/campaign/CurseData.h"
#include "data/campaign/FlagData.h"
#include "data/items/ScrollData.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "framework/MIRandom.h"
#include "game/data/SampleGameData.h"
#include "game/model/ModelTestSupport.h"
#include "model/campaign/FloorCombatData.h"
#include "model/campaign/LevelCombatData.h"
#include "model/campaign/LevelSlot.h"
#include "model/campaign/LevelSlotDrop.h"
#include "screens/combat/LevelCombatRules.h"
#include "screens/combat/LevelCombatView.h"

namespace {

// One skill as the records carry it, an id followed by two values whose meaning depends on the
// skill. The same three fields serve an enemy's skills and the campaign skills of the fight.
struct SkillRow {
    int32_t id;
    int32_t a;
    int32_t b;
};

// An enemy record: id 1, skills, health, status counter (shield), type, experience.
Wire enemyRecord(int64_t health, const std::vector<SkillRow>& skills = {}, int32_t shield = 0, int32_t type = 1)
{
    Wire w;
    // The skill count has to precede the rows, and the 64-bit health has to follow them, because
    // the reader takes the fields by position. With two skills the health starts after eight
    // 32-bit values: id, count and two rows of three.
    w.i32(1).i32(static_cast<int32_t>(skills.size()));
    for (const SkillRow& s : skills) w.i32(s.id).i32(s.a).i32(s.b);
    return w.i64(health).i32(shield).i32(type).i64(25);
}

// Writes what the rules asked for, with flights of fixed length, so a turn's time can be checked.
class RecordingView : public LevelCombatView
{
public:
    // The lengths differ from one another so that a summed time shows which flights were played.
    // One exchange gives 0.4 + 0.3 = 0.7, and an enemy that strikes twice adds another 0.4.
    static constexpr float kEnemyFlight = 0.4f;
    static constexpr float kPlayerFlight = 0.3f;
    static constexpr float kRedirectFlight = 0.2f;
    static constexpr float kCountdownStrike = 0.6f;

    // Entries stay in the order the rules made the calls. Installing a new fight does not empty
    // this list, so a test that plays several scenarios clears it itself before looking for a call
    // an earlier one may have left.
    std::vector<std::string> calls;
    // Two calls feed this list, the enemy's attack and the direct setting of the display. A test
    // that compares its size is therefore asking whether the displayed strength was touched at
    // all.
    std::vector<int64_t> strengths;

    void note(const std::string& what) { calls.push_back(what); }
    // Matches a whole entry, so the text must include the cell and its spacing exactly. It tells
    // neither how often nor when a call came; a test that cares about repeats counts the entries
    // itself.
    bool saw(const std::string& what) const
    {
        for (const std::string& call : calls)
            if (call == what) return true;
        return false;
    }
    // Begins with a space so that it can be appended directly to a word: "dead" with row 1 and
    // column 1 becomes "dead 1,1".
    static std::string at(int32_t r, int32_t c) { return " " + std::to_string(r) + "," + std::to_string(c); }

    void showSkillIcon(int32_t r, int32_t c, int32_t id, float) override { note("icon " + std::to_string(id) + at(r, c)); }
    void playResist(int32_t r, int32_t c, float) override { note("resist" + at(r, c)); }
    // An empty body leaves no trace, so looking for such an effect in the recorded calls would
    // fail even if the rules had played it. To check one, let it write a note first.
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
    void refreshSkillTip(int32_t, int32_t, float) override {}
    void showPolymorph(int32_t, int32_t) override {}
    void refreshCountdown(int32_t, int32_t, float) override {}
    float playCountdownAttack(int32_t r, int32_t c, float) override
    {
        note("countdown strike" + at(r, c));
        return kCountdownStrike;
    }
    // The returned length is what the rules add to the time of the exchange, while the strength
    // they pass is kept for comparison.
    float playEnemyAttack(int64_t, int32_t, int32_t, int32_t, int64_t strength, float) override
    {
        strengths.push_back(strength);
        return kEnemyFlight;
    }
    // Writes no note; a player's strike shows up in the time and in the enemy's health instead.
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
    void askBeforeStair(int32_t type, const char* key) override { note("ask " + std::to_string(type) + " " + key); }
    void refuse(const char* key) override { note(std::string("refused ") + key); }
    void playEffect(const char* sound) override { note(std::string("sound ") + sound); }
    void showAims() override { note("aims"); }
    void playPowerDown(int32_t r, int32_t c, float) override { note("power down" + at(r, c)); }
    // The three cost refreshes report no length, so redrawing costs adds nothing to the times that
    // tests compare.
    float refreshScrollCosts(float) override { return 0; }
    float refreshCurseAndFlagCosts(float) override { return 0; }
    float refreshCostsAfterCrystal(float) override { return 0; }
};

// Shared ground for the tests: it owns the sample data, the view and the queue of draws, and
// borrows the current fight. The random source and the shared fight are global, so they are set up
// here and taken down in the destructor.
class LevelCombatRulesTest : public ModelTest
{
protected:
    LevelCombatRulesTest()
    {
        // The sample data loads before this body runs, being a member. The later lookup of level
        // 101 depends on it, so a failed load is reported here rather than as a puzzling error
        // further on.
        EXPECT_FALSE(data.failed);
        useScriptedDraws();
    }
    // Every draw the rules make comes from the script; one more fails the test.
    void useScriptedDraws()
    {
        MIRandom::setSource([this] {
            // The lambda has to return a float, so a missing draw is reported with a failure that
            // does not stop the test, and a value below 1 lets the rules run on to their end.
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
        // Leftover draws fail as well, so a script states exactly how many draws a scenario makes,
        // not just enough of them.
        EXPECT_TRUE(draws.empty()) << draws.size() << " scripted draws left";
        LevelCombatData::setSharedLevelCombatData(nullptr);
        // The source captured this object and reads its queue. It must be replaced before the
        // members are destroyed, otherwise a later draw would go through a dangling pointer.
        MIRandom::setSource({});
    }

    // A fight (strength 1000, mana 5, scroll param 6 unless given, param 7 of 500) with these
    // campaign skills and one floor, emptied: every tile covered, nothing on it.
    LevelCombatData* installFight(const std::vector<SkillRow>& campaignSkills = {}, int32_t floors = 1,
                                  int32_t scrollParam = 6)
    {
        Wire record;
        // Five different values make it visible which parameter a rule used: the crystal test
        // expects a change of 3 per mille and the morale test a gain of 4 per mille.
        for (int32_t i = 1; i <= 5; ++i) record.i32(i);
        record.i32(scrollParam);
        record.i32(500).i64(1000).i64(0).i32(5).i32(static_cast<int32_t>(campaignSkills.size()));
        for (const SkillRow& s : campaignSkills) record.i32(s.id).i32(s.a).i32(s.b);
        record.i32(0).i32(floors);
        // A floor's record ends with one enemy of health 10. It is there for the reader and is
        // taken off its tile again below, so tests start from a floor without it.
        for (int32_t f = 0; f < floors; ++f) record.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1).add(enemyRecord(10));
        // The layout's own draws come from a fixed stream.
        MIRandom::setSource([n = 0]() mutable { return static_cast<float>((n++ * 7) % 30) / 30.0f; });
        // The stream set above steps by 7 modulo 30, which share no factor, so it passes through
        // all thirty values 0, 7/30, 14/30 and so on before repeating. It stays below 1 and gives
        // the same layout on every run.
        fight = LevelCombatData::create(CampaignCache::sharedCampaignCache()->findLevel(101), 0);
        LevelCombatData::setSharedLevelCombatData(fight);
        // The shared holder keeps the fight alive from here on, and the member is only a borrowed
        // pointer. Installing another fight replaces it, so slots and enemies fetched earlier
        // should not be used afterwards unless they were retained.
        fight->release();
        MISocketBuffer* buffer = record.buffer();
        EXPECT_TRUE(fight->readFromBuffer(buffer));
        buffer->release();
        // Switching back only after the record has been read keeps the layout's draws out of the
        // scripts, so a test lists just the draws of its own moves.
        useScriptedDraws();
        FloorCombatData* floor = fight->getCurrentFloor();
        // Clears what the layout put on the current floor, so that no hidden enemy or drop adds
        // draws, refusals or time to a scenario. Other floors, if asked for, keep their layout.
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
    // Looks the tile up anew on each call, so it refers to the fight installed last, even after a
    // test has installed a second one.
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
        // The tile holds the enemy after this, and the caller gets a borrowed pointer. A test that
        // reads the enemy after it may have died retains it beforehand and releases it at the end.
        enemy->release();
        return enemy;
    }
    void reveal(int32_t r, int32_t c) { slot(r, c)->setRevealed(true); }
    // A revealed drop on the tile: a scroll (id, value A, value B), a curse of the skill, a flag.
    void putDrop(int32_t r, int32_t c, int32_t type, CCObject* data)
    {
        // Takes over the caller's reference to the data: the drop keeps it and the caller's own
        // count is given up on the next line. Pass a freshly made object, never null; drops
        // without data go through putPickUp.
        LevelSlotDrop* drop = LevelSlotDrop::create(type, data);
        data->release();
        slot(r, c)->setDrop(drop);
        drop->release();
        reveal(r, c);
    }
    void putScroll(int32_t r, int32_t c, int32_t id, int32_t a = 0, int32_t b = 0)
    {
        auto* scroll = new ScrollData();
        MISocketBuffer* buffer = Wire().i32(id).i32(a).i32(b).buffer();
        // The fight's scroll parameter, 6 by default, goes in as the cost. That is why 6 mana is
        // exactly enough for a scroll in the tests below and 5 is one short.
        EXPECT_TRUE(scroll->readFromBuffer(buffer, fight->getScrollParam()));
        buffer->release();
        putDrop(r, c, 2, scroll);
    }
    void putCurse(int32_t r, int32_t c, CampaignEnemySkillData* source)
    {
        putDrop(r, c, 9, new CurseData(source, fight->getScrollParam()));
    }
    void putFlag(int32_t r, int32_t c, int32_t kind) { putDrop(r, c, 4, new FlagData(kind, fight->getScrollParam())); }
    // For drops that carry no data object. The tests use type 3 for a crystal, 5 for morale and 6
    // for mana.
    void putPickUp(int32_t r, int32_t c, int32_t type)
    {
        LevelSlotDrop* drop = LevelSlotDrop::create(type, nullptr);
        slot(r, c)->setDrop(drop);
        drop->release();
        reveal(r, c);
    }

    SampleGameData data;
    // Borrowed from the shared holder and null until installFight has run; slot, putScroll and
    // make all go through it.
    LevelCombatData* fight = nullptr;
    RecordingView view;
    std::deque<float> draws;

    // Binds the rules to the fight installed at this moment, so it must come after installFight.
    // The rules remember whether a turn has passed, which is why a new scenario starts with a new
    // object.
    LevelCombatRules make() { return LevelCombatRules(fight, &view); }
};

// The product is divided by 1000 and cut toward zero: -1999 x 500 gives -999.5 and so -999, where
// rounding down would give -1000. A result beyond 64 bits stops at the limit of its sign instead
// of wrapping.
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
    // The enemy strikes first with its health as its power, then the player strikes back with the
    // enemy's power scaled by morale. The draws are listed per case because only the skill with a
    // chance uses one, and an empty text means that no call is looked for.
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
    // In the plain case 1000 - 100 leaves 900 and the answering blow of 100 kills. At morale 500
    // that blow is 100 x 500 / 1000 = 50, so 50 remain. For the 50 % second strike a draw of 0.4
    // hits and costs another 100, while 0.6 misses and shows no icon. The guard of 400 turns 100
    // into 60 and leaves 40.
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
        // One view serves all cases, and a "dead 1,1" from an earlier case would satisfy a later
        // one.
        view.calls.clear();
        installFight();
        // Morale starts at 1000 and can only be shifted here, so the wanted value is turned into a
        // difference: 500 becomes -500.
        fight->addMorale(c.morale - 1000);
        CampaignEnemyData* enemy = place(1, 1, c.enemy);
        // The way in the player came by.
        reveal(1, 0);
        // Keeps the object alive through its death, so that comparing and releasing the pointer
        // below stays valid whether or not the tile has let go of it.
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
        // Checked inside the loop because the next case assigns a new script over any leftovers,
        // and the destructor would then see only those of the last case.
        EXPECT_TRUE(draws.empty());
    }
}

// A resurrection brings the health back to the maximum; a bonus the enemy had stays on top, and
// the bonus must be struck away again with the rest.
TEST_F(LevelCombatRulesTest, AResurrectionRestoresTheHealthAndKeepsTheBonus)
{
    installFight();
    CampaignEnemyData* enemy = place(1, 1, enemyRecord(100, {{1, 0, 0}}));
    // Raises the health above its maximum of 100 by a bonus of 50. The enemy now counts as
    // armoured, which the check after the resurrection relies on.
    enemy->changeHealth(50, 1, false);
    ASSERT_EQ(enemy->getHealth(), 150);
    LevelCombatRules combat = make();
    // The two flags say who strikes: not the enemy, but the player. The time therefore holds no
    // enemy flight, only the player's 0.3 and the coming back, and the blow of 150 takes health
    // and bonus together.
    EXPECT_FLOAT_EQ(combat.exchange(slot(1, 1), false, true, 0), RecordingView::kPlayerFlight + LevelCombatTimes::kComeBack);
    EXPECT_TRUE(view.saw("resurrect 1,1"));
    // Stops the test here if the enemy is gone, because the next lines read through a pointer that
    // only the tile keeps alive.
    ASSERT_EQ(slot(1, 1)->getEnemy(), enemy);
    EXPECT_TRUE(enemy->hasArmor());
    EXPECT_EQ(enemy->getHealth(), 150);
    // Its one life is spent: the next blow of its whole power kills it.
    combat.exchange(slot(1, 1), false, true, 0);
    EXPECT_EQ(slot(1, 1)->getEnemy(), nullptr);
}

TEST_F(LevelCombatRulesTest, AStrikeBeyondThirtyTwoBitsKillsRatherThanHeals)
{
    installFight();
    CampaignEnemyData* enemy = place(2, 2, enemyRecord(3000000000LL));
    // The health is read after the kill, when the tile no longer holds the enemy, so the test
    // needs a reference of its own.
    enemy->retain();
    LevelCombatRules combat = make();
    // The player strikes alone (a first strike): 32 bits would turn -3e9 into a gain.
    combat.exchange(slot(2, 2), false, true, 0);
    // Cut to 32 bits, -3000000000 would read as +1294967296 and the enemy would grow. The full
    // width gives a kill, a health of exactly 0 and one kill counted.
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
    // One draw is used in this exchange. At 1000 per mille the curse takes the whole strength of
    // 1000, so the player ends at 0 and the enemy keeps its 100.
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
    // Only (0, 0) is open, so (3, 3) has no open neighbour and the way to it is blocked. The
    // second argument of openTile tells a player's touch from an opening by the floor itself.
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
    // Must come last: nothing resets the turn between these steps, so once a tile has ended it,
    // the earlier checks for a turn still running could no longer hold.
    combat.openTile(slot(1, 0), true);
    EXPECT_TRUE(combat.isTurnPassed());
}

// A curse an enemy lays when uncovered costs what every scroll and flag of the fight costs.
TEST_F(LevelCombatRulesTest, AnUncoveredEnemyLaysItsCurseAtTheFightsScrollCost)
{
    // Two values away from the default of 6, so a cost taken from anywhere but the fight shows up
    // in at least one round.
    for (int32_t scrollParam : {2, 9}) {
        SCOPED_TRACE(scrollParam);
        installFight({}, 1, scrollParam);
        // The only open empty tile takes the silence curse (skill 7, always laid).
        reveal(0, 0);
        place(0, 1, enemyRecord(100, {{7, 0, 100}}), false);
        // Uncovering this enemy uses exactly two draws. With a single open empty tile the curse
        // can land only on (0, 0), whatever is drawn.
        draws = {0.0f, 0.0f};
        LevelCombatRules combat = make();
        combat.openTile(slot(0, 1), true);
        LevelSlotDrop* drop = slot(0, 0)->getDrop();
        // Stops before the drop is dereferenced if no curse was laid.
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->getType(), 9);
        CurseData* curse = drop->getCurseData();
        ASSERT_NE(curse, nullptr);
        EXPECT_EQ(curse->getSource()->getSkillId(), 7);
        EXPECT_EQ(curse->getRemainingTurns(0), scrollParam);
        EXPECT_TRUE(draws.empty());
    }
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
    // The numbers prove the order. The first strike takes 100 x 500 / 1000 = 50, and the ambusher
    // then hits with the 50 it has left, so 1000 falls to 950; an ambush before the strike would
    // have left 900.
    EXPECT_EQ(enemy->getHealth(), 50);
    EXPECT_EQ(fight->getStrength(), 950);
    // The strike's morale of 500 applies to that blow alone; afterwards the fight's own value is
    // back.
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
    // The strike is worth the enemy's power of 30, so 1000 falls to 970, and the player does not
    // strike back.
    EXPECT_EQ(fight->getStrength(), 970);
    EXPECT_TRUE(view.saw("countdown strike 0,1"));
    EXPECT_FLOAT_EQ(fight->getAnimationTime(), RecordingView::kCountdownStrike);
    combat.resetTurn();

    // An untouchable enemy with every neighbour open vanishes after the next touch.
    installFight();
    // Opens the whole block of nine around (1, 1), so that the enemy placed in its middle has no
    // covered neighbour left.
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

    // With covered neighbours and moves left elsewhere it stays.
    installFight();
    reveal(0, 0);
    reveal(0, 1);
    // This open tile has covered neighbours away from the enemy, so moves remain elsewhere and the
    // lack of moves cannot drive the enemy off.
    reveal(3, 4);
    CampaignEnemyData* hidden = place(1, 1, enemyRecord(50, {{5, 0, 0}}));
    // The vanishing above was recorded for this same cell, so the final check for no death needs
    // an empty list.
    view.calls.clear();
    LevelCombatRules stays = make();
    EXPECT_FLOAT_EQ(stays.playEnemyReactions(0), 0);
    EXPECT_EQ(slot(1, 1)->getEnemy(), hidden);
    EXPECT_EQ(hidden->getHealth(), 50);
    EXPECT_FALSE(view.saw("dead 1,1"));
}

// Cornered with no move left and every neighbour open, an untouchable enemy goes once: one more
// vanish in the same reactions counted it twice among the kills and played its death twice.
TEST_F(LevelCombatRulesTest, ACorneredEnemyWithEveryNeighbourOpenVanishesOnce)
{
    installFight();
    // Opening the whole floor makes both reasons for vanishing true at once: no move is left and
    // no neighbour is covered.
    for (int32_t r = 0; r < FloorCombatData::kRows; ++r)
        for (int32_t c = 0; c < FloorCombatData::kColumns; ++c) reveal(r, c);
    place(2, 2, enemyRecord(50, {{5, 0, 0}}));
    const int32_t killsBefore = fight->getKillCount();
    LevelCombatRules combat = make();
    combat.playEnemyReactions(0);
    EXPECT_EQ(slot(2, 2)->getEnemy(), nullptr);
    EXPECT_EQ(fight->getKillCount(), killsBefore + 1);
    // Counts the entries because a mere search would also pass if the death had been played twice.
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "dead 2,2"), 1);
}

// A toll curse on the floor takes its share of the strength when a turn ends, with its mark on
// the curse's cell; one of no value still bites for nothing and shows it.
TEST_F(LevelCombatRulesTest, ATollCurseBitesAtTheTurnsEndWhateverItsValue)
{
    for (const int32_t value : {100, 0}) {
        SCOPED_TRACE(value);
        view.calls.clear();
        // The check below expects a single entry, so the strength shown in the previous round has
        // to go.
        view.strengths.clear();
        installFight();
        CampaignEnemyData* enemy = place(3, 3, enemyRecord(100, {{20, value, 0}}));
        putCurse(4, 4, enemy->findSkill(20));
        LevelCombatRules combat = make();
        combat.endTurn();
        // A value of 100 takes 1000 x 100 / 1000 = 100 and leaves 900; a value of 0 takes nothing.
        // The mark, the one update of the display and the animation time are expected in both
        // rounds.
        EXPECT_EQ(fight->getStrength(), value == 0 ? 1000 : 900);
        EXPECT_TRUE(view.saw("curse damage 4,4"));
        ASSERT_EQ(view.strengths.size(), 1u);
        EXPECT_EQ(view.strengths.front(), fight->getStrength());
        EXPECT_FLOAT_EQ(fight->getAnimationTime(), LevelCombatTimes::kCurseDamage);
    }
}

// Each refusal plays the blocked sound with its text and leaves mana, drop and enemies as they were.
TEST_F(LevelCombatRulesTest, ScrollCurseAndFlagUseIsRefusedInOrderWithoutAChange)
{
    // Scroll 1 acts on all revealed enemies and scroll 0 needs a target to be picked. With the
    // enemy flag false the enemy is there but covered, which does not count as a target.
    struct Case
    {
        const char* name;
        int32_t scrollId;
        int32_t mana;
        // The value of a silence curse on the floor; -1 for none.
        int32_t silence;
        bool enemy;
        const char* refusal;
    };
    // Silence is told before a lack of mana, mana before a missing target; a silence of no value
    // silences all the same.
    const Case cases[] = {
        {"silenced", 1, 0, 300, true, "refused you_have_been_silent"},
        {"a silence of no value", 1, 0, 0, true, "refused you_have_been_silent"},
        {"too little mana", 1, 5, -1, true, "refused not_enough_mana"},
        {"no target for all", 1, 6, -1, false, "refused target_not_exist"},
        {"no target to aim at", 0, 6, -1, false, "refused target_not_exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.calls.clear();
        installFight();
        fight->addMana(c.mana - fight->getMana());
        // The enemy carries skill 7 in every case so that there is something to make the curse
        // from. The maximum turns the -1 for no curse into 0 in the record, and the next line then
        // lays no curse.
        CampaignEnemyData* enemy = place(3, 3, enemyRecord(100, {{7, std::max(c.silence, 0), 0}}), c.enemy);
        if (c.silence >= 0) putCurse(4, 4, enemy->findSkill(7));
        putScroll(0, 0, c.scrollId, 500);
        LevelCombatRules combat = make();
        EXPECT_FLOAT_EQ(combat.touchScroll(slot(0, 0)), 0);
        EXPECT_TRUE(view.saw(c.refusal));
        EXPECT_EQ(fight->getMana(), c.mana);
        EXPECT_NE(slot(0, 0)->getDrop(), nullptr);
        EXPECT_EQ(enemy->getHealth(), 100);
        // A refused scroll must not leave the floor waiting for a target, which matters for the
        // aimed one.
        EXPECT_EQ(fight->getCurrentFloor()->getSelectedSlot(), nullptr);
    }

    // Curses and flags: only the mana.
    installFight();
    fight->addMana(5 - fight->getMana());
    putFlag(0, 1, 1);
    view.calls.clear();
    LevelCombatRules combat = make();
    EXPECT_FLOAT_EQ(combat.removeCurseOrFlag(slot(0, 1)), 0);
    EXPECT_TRUE(view.saw("refused not_enough_mana"));
    EXPECT_NE(slot(0, 1)->getDrop(), nullptr);

    // The last enemy of the level cannot be turned into a sheep; nothing is paid.
    installFight();
    fight->addMana(10 - fight->getMana());
    CampaignEnemyData* boss = place(2, 2, enemyRecord(100));
    // The floor's list of enemies is set by hand to hold this one alone, which is what makes it
    // the last.
    fight->getCurrentFloor()->getEnemies()->removeAllObjects();
    fight->getCurrentFloor()->getEnemies()->addObject(boss);
    putScroll(0, 0, 4, 500);
    view.calls.clear();
    LevelCombatRules aimed = make();
    EXPECT_FLOAT_EQ(aimed.touchScroll(slot(0, 0)), 0);
    EXPECT_TRUE(view.saw("aims"));
    EXPECT_EQ(fight->getMana(), 10) << "an aimed scroll costs nothing until a target is touched";
    // The second half of an aimed scroll: touchScroll only shows the aims, and useScroll gets the
    // scroll's tile and the target's tile. The refusal comes before payment, so the 10 mana and
    // the drop remain.
    EXPECT_FLOAT_EQ(aimed.useScroll(slot(0, 0), slot(2, 2)), 0);
    EXPECT_TRUE(view.saw("refused scroll_cannot_apply_boss"));
    EXPECT_EQ(fight->getMana(), 10);
    EXPECT_NE(slot(0, 0)->getDrop(), nullptr);
}

TEST_F(LevelCombatRulesTest, AScrollIsPaidAndRemovedEvenWithNoStrengthLeft)
{
    installFight();
    fight->addMana(6 - fight->getMana());
    CampaignEnemyData* enemy = place(2, 2, enemyRecord(100));
    putScroll(0, 0, 1, 1000);
    // Brings the strength to exactly 0, while the 6 mana still cover the scroll's cost.
    fight->addStrength(-fight->getStrength());
    LevelCombatRules combat = make();
    combat.touchScroll(slot(0, 0));
    EXPECT_EQ(fight->getMana(), 0);
    EXPECT_EQ(slot(0, 0)->getDrop(), nullptr);
    EXPECT_EQ(enemy->getHealth(), 100) << "no effect";

    // With strength a fire ball of power 1000 takes every revealed enemy's health.
    installFight();
    fight->addMana(6 - fight->getMana());
    place(2, 2, enemyRecord(100));
    place(3, 3, enemyRecord(100));
    putScroll(0, 0, 1, 1000);
    LevelCombatRules strong = make();
    EXPECT_GT(strong.touchScroll(slot(0, 0)), 0);
    // A power of 1000 per mille is the whole health, so both enemies of 100 fall to the same
    // scroll.
    EXPECT_EQ(slot(2, 2)->getEnemy(), nullptr);
    EXPECT_EQ(slot(3, 3)->getEnemy(), nullptr);
    EXPECT_EQ(fight->getMorale(), 1000) << "the power is the scroll's only for its strikes";
}

TEST_F(LevelCombatRulesTest, EachFloorHasOneFreeScrollAndOneFreeRemoval)
{
    // Both campaign skills are needed, since the free scroll and the free removal are granted
    // separately. With no mana at all, anything that succeeds below must have been free.
    installFight({{5, 0, 0}, {2, 0, 0}});
    fight->addMana(-fight->getMana());
    putScroll(0, 0, 2, 100);
    putScroll(0, 1, 2, 100);
    putFlag(0, 2, 2);
    putFlag(0, 3, 2);
    LevelCombatRules combat = make();
    EXPECT_EQ(combat.costOf(slot(0, 1)->getDrop()), 0);
    // Remembers how many strengths were shown, so the check after the touch can tell that no new
    // one was added.
    const size_t shown = view.strengths.size();
    combat.touchScroll(slot(0, 0));
    EXPECT_EQ(slot(0, 0)->getDrop(), nullptr) << "free with no mana";
    EXPECT_EQ(view.strengths.size(), shown) << "the strength scroll's display moves when its shards arrive";
    // The same scroll that cost 0 a moment ago costs the full 6 once the floor's free one has been
    // used.
    EXPECT_EQ(combat.costOf(slot(0, 1)->getDrop()), 6);
    view.calls.clear();
    combat.touchScroll(slot(0, 1));
    EXPECT_TRUE(view.saw("refused not_enough_mana"));
    // Still free after the free scroll is gone, and the second flag is then refused. Neither the
    // free uses nor the refusals change the mana.
    combat.removeCurseOrFlag(slot(0, 2));
    EXPECT_EQ(slot(0, 2)->getDrop(), nullptr);
    combat.removeCurseOrFlag(slot(0, 3));
    EXPECT_NE(slot(0, 3)->getDrop(), nullptr);
    EXPECT_EQ(fight->getMana(), 0);
}

TEST_F(LevelCombatRulesTest, ARemovalUndoesItsEffectOnlyWhenTheLastOfItsKindGoes)
{
    installFight();
    fight->addMana(100 - fight->getMana());
    CampaignEnemyData* enemy = place(2, 2, enemyRecord(1000, {{4, 200, 0}}));
    // The curses are put down by hand and do not raise the health themselves, so undoing them
    // shows as a fall below the starting 1000: 1000 x 200 / 1000 = 200 less, leaving 800. The
    // first removal only costs its 6 mana.
    putCurse(0, 0, enemy->findSkill(4));
    putCurse(0, 1, enemy->findSkill(4));
    LevelCombatRules combat = make();
    combat.removeCurseOrFlag(slot(0, 0));
    EXPECT_EQ(enemy->getHealth(), 1000) << "another curse of skill 4 remains";
    EXPECT_EQ(fight->getMana(), 94);
    combat.removeCurseOrFlag(slot(0, 1));
    EXPECT_EQ(enemy->getHealth(), 800);
    EXPECT_TRUE(view.saw("power down 2,2"));

    // Attack flags: the bonus goes with the last one.
    installFight();
    fight->addMana(100 - fight->getMana());
    CampaignEnemyData* flagged = place(2, 2, enemyRecord(1000));
    // Gives the enemy a bonus directly, as the flags were not there to do it. It must survive the
    // first removal, because a second flag of the same kind still stands.
    flagged->changeHealth(1000, 1, false);
    ASSERT_TRUE(flagged->hasArmor());
    putFlag(0, 0, 1);
    putFlag(0, 1, 1);
    LevelCombatRules flags = make();
    flags.removeCurseOrFlag(slot(0, 0));
    EXPECT_TRUE(flagged->hasArmor());
    flags.removeCurseOrFlag(slot(0, 1));
    EXPECT_FALSE(flagged->hasArmor());
}

TEST_F(LevelCombatRulesTest, ACrystalLowersCostsNeverBelowZeroAndChangesTheEnemies)
{
    // Nothing with a cost on the floor: refused, and it stays.
    installFight();
    putPickUp(1, 1, 3);
    LevelCombatRules combat = make();
    EXPECT_FLOAT_EQ(combat.useCrystal(slot(1, 1)), 0);
    EXPECT_TRUE(view.saw("refused crystal_use_condition"));
    EXPECT_NE(slot(1, 1)->getDrop(), nullptr);

    // From 10000 the plain crystal adds 3 per mille, which gives 10030, and with the campaign
    // skill it takes 200 per mille away, which gives 8000.
    struct Case
    {
        const char* name;
        std::vector<SkillRow> skills;
        int64_t health;
    };
    // Crystal parameter 3 per mille up; campaign skill 1 of 200 takes 20 % off instead.
    for (const Case& c : {Case{"strengthens", {}, 10030}, Case{"weakens with skill 1", {{1, 200, 0}}, 8000}}) {
        SCOPED_TRACE(c.name);
        installFight(c.skills);
        CampaignEnemyData* enemy = place(2, 2, enemyRecord(10000));
        putScroll(0, 0, 2);
        // Seven drops on six columns: the last one lands on (1, 0) again and replaces the first.
        // The whole row then holds crystals, yet using one lowers the scroll's cost by just 1,
        // from 6 to 5.
        for (int i = 0; i < 7; ++i) putPickUp(1, i % 6, 3);
        LevelCombatRules crystal = make();
        crystal.useCrystal(slot(1, 0));
        EXPECT_EQ(crystal.costOf(slot(0, 0)->getDrop()), 5);
        EXPECT_EQ(enemy->getHealth(), c.health);
        EXPECT_EQ(slot(1, 0)->getDrop(), nullptr);
    }
    installFight();
    putScroll(0, 0, 2);
    LevelCombatRules many = make();
    // Eight crystals against a cost of 6 would reach -2 if the cost had no lower limit. A used
    // crystal leaves its tile, so a new one is put down in each round.
    for (int i = 0; i < 8; ++i) {
        putPickUp(1, 1, 3);
        many.useCrystal(slot(1, 1));
    }
    EXPECT_EQ(many.costOf(slot(0, 0)->getDrop()), 0);
}

TEST_F(LevelCombatRulesTest, MoraleAndManaPickUpsAddTheirShareOnce)
{
    // The gain is taken from the full 1000 and not from the 500 left after the loss, which would
    // give 2 instead of 4. Skill 13 adds 4 x 500 / 1000 = 2 for a total of 6. At full strength
    // nothing is gained, yet the pick-up is used and its shards fly.
    struct Case
    {
        const char* name;
        std::vector<SkillRow> skills;
        int64_t loss;
        int64_t gained;
    };
    // Morale parameter 4 per mille of 1000; skill 13 of 500 adds half of it again.
    const Case cases[] = {
        {"plain", {}, 500, 4},
        {"with skill 13", {{13, 500, 0}}, 500, 6},
        {"at full strength", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.calls.clear();
        installFight(c.skills);
        fight->addStrength(-c.loss);
        const int64_t before = fight->getStrength();
        putPickUp(1, 1, 5);
        LevelCombatRules combat = make();
        const size_t shown = view.strengths.size();
        combat.useMorale(slot(1, 1));
        EXPECT_EQ(fight->getStrength() - before, c.gained);
        EXPECT_TRUE(view.saw("yellow shards"));
        EXPECT_EQ(view.strengths.size(), shown) << "the display moves when the shards arrive";
        EXPECT_EQ(slot(1, 1)->getDrop(), nullptr);
    }
    installFight();
    const int32_t mana = fight->getMana();
    putPickUp(1, 1, 6);
    LevelCombatRules combat = make();
    combat.useMana(slot(1, 1));
    EXPECT_EQ(fight->getMana(), mana + fight->getManaParam());
    EXPECT_TRUE(view.saw("sound gain_mana.mp3"));
}

TEST_F(LevelCombatRulesTest, AStairAsksOncePerAccountWithEnemiesLeftAndEveryTimeForAHiddenReward)
{
    Account* account = Account::create();
    // The stair looks up the current account to see whether the question was already asked. The
    // cache is shared between tests, so it is set back to null at the end.
    AccountCache::sharedAccountCache()->setCurrentAccount(account);
    installFight();
    place(2, 2, enemyRecord(100), false);
    LevelCombatRules combat = make();
    combat.touchStair(1);
    EXPECT_TRUE(view.saw("ask 1 enter_next_port_star_prompt"));
    EXPECT_TRUE(account->isTipShown(LevelCombatRules::kStarPromptTip)) << "recorded before the answer";
    view.calls.clear();
    // A different stair type also goes at once, so the question is remembered for the account and
    // not for the kind of stair.
    combat.touchStair(8);
    EXPECT_TRUE(view.saw("stair 8")) << "the second time goes at once";
    // A reward still hidden asks every time.
    LevelSlotDrop* hidden = LevelSlotDrop::create(0, nullptr);
    // The tile stays covered, which is what makes this reward a hidden one. It is asked about
    // twice in a row because this question, unlike the first, is not silenced by having been
    // shown.
    slot(3, 3)->setDrop(hidden);
    hidden->release();
    for (int i = 0; i < 2; ++i) {
        view.calls.clear();
        combat.touchStair(1);
        EXPECT_TRUE(view.saw("ask 1 enter_next_port_reward_prompt"));
    }
    AccountCache::sharedAccountCache()->setCurrentAccount(nullptr);
}

}  // namespace
