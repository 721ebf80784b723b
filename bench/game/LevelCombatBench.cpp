// A scripted level of ten floors played to its exit by the fight's rules alone, with every
// animation skipped: the CPU time of the whole level's logic (the budget is 5 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/CCArray.h"
#include "core/CCPoolManager.h"
#include "framework/MIRandom.h"
#include "framework/net/MISocketBuffer.h"
#include "data/campaign/CampaignEnemyData.h"
#include "model/campaign/FloorCombatData.h"
#include "model/campaign/LevelCombatData.h"
#include "model/campaign/LevelSlot.h"
#include "model/campaign/LevelSlotDrop.h"
#include "screens/combat/LevelCombatRules.h"
#include "screens/combat/LevelCombatView.h"
#include "support/CurrentAccount.h"

namespace {

// Written into the record as the floor count and used to drive the loop that writes the floors, so
// the two agree.
constexpr int32_t kFloors = 10;
constexpr int32_t kEnemiesPerFloor = 4;

void putInt32(std::vector<uint8_t>& bytes, int32_t value)
{
    // Highest byte first: 300 becomes 0, 0, 1, 44. The cast to unsigned keeps the shift free of
    // sign bits for negative values.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
}

void putInt64(std::vector<uint8_t>& bytes, int64_t value)
{
    for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> shift));
}

// The fight record: strength enough to win, floors of a few enemies with a skill or two.
std::vector<uint8_t> fightRecord()
{
    // The order and width of the writes must match what readFromBuffer expects, since nothing in
    // the bytes names a field. The head takes 60 bytes and each floor 204 (28, then four enemies
    // of 44), so ten floors make 2100.
    std::vector<uint8_t> bytes;
    for (int32_t i = 1; i <= 6; ++i) putInt32(bytes, i);
    putInt32(bytes, 500);
    putInt64(bytes, 1000000);
    putInt64(bytes, 0);
    putInt32(bytes, 5);
    putInt32(bytes, 0);
    putInt32(bytes, 0);
    putInt32(bytes, kFloors);
    for (int32_t f = 0; f < kFloors; ++f) {
        // Six values open each floor, all 0 but the third, which is 1.
        for (int k = 0; k < 6; ++k) putInt32(bytes, k == 2 ? 1 : 0);
        putInt32(bytes, kEnemiesPerFloor);
        for (int32_t e = 0; e < kEnemiesPerFloor; ++e) {
            putInt32(bytes, 1);
            putInt32(bytes, 1);
            // Enemies 0 and 2 get 19, enemies 1 and 3 get 22, so every floor has the same mix.
            putInt32(bytes, e % 2 == 0 ? 19 : 22);
            putInt32(bytes, 300);
            putInt32(bytes, 50);
            // Rises with the position on the floor: 100, 110, 120, 130.
            putInt64(bytes, 100 + 10 * e);
            putInt32(bytes, e == 0 ? 1 : 0);
            putInt32(bytes, e % 3);
            putInt64(bytes, 20);
        }
    }
    return bytes;
}

// Every animation skipped; the stairs move the fight on.
class SkippedView : public LevelCombatView
{
public:
    explicit SkippedView(LevelCombatData* fight) : m_fight(fight) {}
    // The two flags are how the view reports to the playing loop: finished ends it, and climbed
    // makes it open the new floor and is then cleared there.
    bool finished = false;
    bool climbed = false;

    void showSkillIcon(int32_t, int32_t, int32_t, float) override {}
    void playResist(int32_t, int32_t, float) override {}
    void playFog(int32_t, int32_t, float) override {}
    void playResurrect(int32_t, int32_t, float) override {}
    void playBanish(int32_t, int32_t, float) override {}
    void playBlaze(int32_t, int32_t, float) override {}
    void playIce(int32_t, int32_t, float) override {}
    void playFireBall(int32_t, int32_t, int32_t, int32_t, float) override {}
    void showCurseDamage(int32_t, int32_t, float) override {}
    void showExp(int32_t, int32_t, int64_t, float) override {}
    void showReward(Reward*, int32_t, int32_t, float) override {}
    void revealEnemy(int32_t, int32_t) override {}
    void clearCell(int32_t, int32_t) override {}
    void removeEnemy(int32_t, int32_t, float) override {}
    void showDrop(LevelSlotDrop*, int32_t, int32_t, int32_t, int32_t, float) override {}
    void playPowerUp(int32_t, int32_t, float) override {}
    void playGainShield(int32_t, int32_t, float) override {}
    void playShieldBreak(int32_t, int32_t, float) override {}
    void showHealth(int32_t, int32_t, int64_t, float) override {}
    void refreshSkillTip(int32_t, int32_t, float) override {}
    void showPolymorph(int32_t, int32_t) override {}
    void refreshCountdown(int32_t, int32_t, float) override {}
    // The methods that answer a duration return 0, so a skipped animation adds no time of its own.
    float playCountdownAttack(int32_t, int32_t, float) override { return 0; }
    float playEnemyAttack(int64_t, int32_t, int32_t, int32_t, int64_t, float) override { return 0; }
    float playPlayerAttack(int32_t, int32_t, float) override { return 0; }
    float playRedirect(int32_t, int32_t, int32_t, int32_t, float) override { return 0; }
    void playManaDrain(float) override {}
    void playShards(bool, int32_t, int32_t, float) override {}
    void showStrengthChange(int64_t) override {}
    void setStrengthDisplay(int64_t) override {}
    void refreshMana() override {}
    void refuseTouch(int32_t, int32_t, bool) override {}
    void clearAims() override {}
    // The player answers every stair's question with OK.
    void askBeforeStair(int32_t dropType, const char*) override { useStair(dropType); }
    void refuse(const char*) override {}
    void playEffect(const char*) override {}
    void showAims() override {}
    void playPowerDown(int32_t, int32_t, float) override {}
    float refreshScrollCosts(float) override { return 0; }
    float refreshCurseAndFlagCosts(float) override { return 0; }
    float refreshCostsAfterCrystal(float) override { return 0; }
    // Type 8 is the level's exit and type 1 leads to the next floor. The move happens at once, but
    // opening the new floor's tiles is left to the playing loop, which does it after the turn has
    // been closed. Other types change nothing.
    void useStair(int32_t dropType) override
    {
        if (dropType == 8) finished = true;
        if (dropType == 1) {
            m_fight->nextFloor();
            climbed = true;
        }
    }

private:
    LevelCombatData* m_fight;
};

LevelSlot* slotAt(CCArray* slots, unsigned int i)
{
    return static_cast<LevelSlot*>(slots->objectAtIndex(i));
}

// What the floor does when a new floor opens: the entrance and the covers of the enemies that show
// themselves open without counting as the player's touch.
void openStartTiles(LevelCombatRules& rules, FloorCombatData* floor)
{
    // The false marks an opening that is not the player's touch. openTile answers a duration,
    // which is added to the fight's animation time.
    if (LevelSlot* entrance = floor->getEntranceSlot()) rules.addAnimationTime(rules.openTile(entrance, false));
    CCArray* enemies = floor->getEnemySlots();
    for (unsigned int i = 0; i < enemies->count(); ++i) {
        LevelSlot* slot = slotAt(enemies, i);
        // Tiles already open are passed over, so none is opened twice, even if an earlier opening
        // in this loop revealed it.
        if (!slot->isRevealed() && slot->getEnemy()->findSkill(16) != nullptr)
            rules.addAnimationTime(rules.openTile(slot, false));
    }
    // Input is released last, once all the start tiles are open.
    rules.setInputLocked(false);
}

// A touch as the floor passes it on to what lies on the cell: a cover opens, an enemy is struck,
// a stair is taken; then the enemies react.
void touchCell(LevelCombatRules& rules, LevelCombatData* fight, LevelSlot* slot)
{
    // The order of the cases matters: a covered cell is only opened, even when an enemy or stair
    // lies under it, and takes a second touch to be struck or used. On an open cell an enemy comes
    // before a drop.
    if (!slot->isRevealed()) {
        rules.addAnimationTime(rules.openTile(slot, true));
    } else if (slot->getEnemy() != nullptr) {
        rules.addAnimationTime(rules.attackEnemy(slot));
    } else if (LevelSlotDrop* drop = slot->getDrop()) {
        rules.touchStair(drop->getType());
    }
    // Runs after the touch has added its own duration, so the reactions start from the time the
    // touch's animations end.
    rules.addAnimationTime(rules.playEnemyReactions(fight->getAnimationTime()));
}

// The next cell a player would touch: an enemy in reach, else a stair, else a tile in reach.
bool nextTouch(FloorCombatData* floor, int32_t* row, int32_t* column)
{
    // Each pass scans the whole floor row by row, so any enemy in reach is chosen before any
    // stair, and a stair before any covered tile. An open enemy in the last cell therefore wins
    // over a covered tile in the first.
    for (int pass = 0; pass < 3; ++pass) {
        for (int32_t r = 0; r < FloorCombatData::kRows; ++r) {
            for (int32_t c = 0; c < FloorCombatData::kColumns; ++c) {
                LevelSlot* slot = floor->getSlot(r, c);
                const bool reach = !floor->isTouchBlocked(r, c);
                LevelSlotDrop* drop = slot->getDrop();
                // The stair pass doesn't ask for reach, while the other two do. Drops of other
                // types are never chosen.
                const bool take = pass == 0   ? slot->isRevealed() && slot->getEnemy() != nullptr && reach
                                  : pass == 1 ? slot->isRevealed() && slot->getEnemy() == nullptr && drop != nullptr &&
                                                    (drop->getType() == 1 || drop->getType() == 8)
                                              : !slot->isRevealed() && reach;
                if (take) {
                    *row = r;
                    *column = c;
                    return true;
                }
            }
        }
    }
    // Nothing left to touch; row and column keep the caller's values.
    return false;
}

void BM_LevelOfTenFloorsPlayedWithoutAnimations(benchmark::State& state)
{
    const std::vector<uint8_t> record = fightRecord();
    uint32_t seed = 1;
    MIRandom::setSource([&seed] {
        // A fixed generator in place of real randomness, wrapping in 32 bits. From seed 1 the
        // first state is 1103527590, whose bits 8 to 23 are 50814, giving about 0.775. The largest
        // result is 65535/65536, so 1 is never reached.
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xffff) / 65536.0f;
    });
    int64_t touches = 0;
    // The stairs read the account the login left current.
    giveAccount();
    for (auto _ : state) {
        // Building the fight and reading its record stay out of the measured time.
        state.PauseTiming();
        // Every iteration draws the same random numbers and so plays the same level, whatever the
        // iteration count.
        seed = 1;
        LevelCombatData* fight = LevelCombatData::create(nullptr, 0);
        LevelCombatData::setSharedLevelCombatData(fight);
        // Gives up the reference from create once the fight is shared; the shared one keeps it
        // alive until it is cleared below.
        fight->release();
        auto* buffer = new MISocketBuffer(static_cast<int32_t>(record.size()) + 1);
        buffer->writeBytes(record.data(), static_cast<int32_t>(record.size()));
        const bool read = fight->readFromBuffer(buffer);
        buffer->release();
        state.ResumeTiming();
        if (!read) {
            state.SkipWithError("the fight record was refused");
            // Leaves only the loop, so the random source and the account are still put back after
            // it.
            break;
        }
        SkippedView view(fight);
        LevelCombatRules rules(fight, &view);
        rules.applyFloorSkills();
        openStartTiles(rules, fight->getCurrentFloor());
        // The limit stops a fight that never reaches its exit from running on; ending this way, or
        // with no cell to touch, is reported as an error below.
        for (int guard = 0; guard < 2000 && !view.finished; ++guard) {
            FloorCombatData* floor = fight->getCurrentFloor();
            int32_t row = 0;
            int32_t column = 0;
            if (floor == nullptr || !nextTouch(floor, &row, &column)) break;
            touchCell(rules, fight, floor->getSlot(row, column));
            ++touches;
            // endTurn runs only when the touch used up the turn, but the turn's state is reset
            // after each touch.
            if (rules.isTurnPassed()) rules.endTurn();
            rules.resetTurn();
            // The floor pointer taken above is the old floor after a climb, so the current one is
            // asked for again.
            if (view.climbed) {
                view.climbed = false;
                rules.applyFloorSkills();
                openStartTiles(rules, fight->getCurrentFloor());
            }
        }
        if (!view.finished) state.SkipWithError("the level was not played to its exit");
        state.PauseTiming();
        LevelCombatData::setSharedLevelCombatData(nullptr);
        // Frees the objects autoreleased during the level, outside the measured time, so they
        // don't pile up over the iterations.
        CCPoolManager::sharedPoolManager()->pop();
        state.ResumeTiming();
    }
    // The source holds a reference to the local seed, so it must be removed before this function
    // returns.
    MIRandom::setSource({});
    dropAccount();
    // kAvgIterations divides the total by the iterations: 600 touches over 3 levels show as 200.
    state.counters["touches_per_level"] =
        benchmark::Counter(static_cast<double>(touches), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelOfTenFloorsPlayedWithoutAnimations)->Unit(benchmark::kMillisecond);

}  // namespace
