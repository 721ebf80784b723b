#pragma once

#include <cstdint>

class LevelSlotDrop;
class Reward;

// Fixed lengths of the fight's animations, in seconds, so that a turn's length is known before
// any of it plays.
namespace LevelCombatTimes {
inline constexpr float kSkillIcon = 0.7f;
inline constexpr float kResist = 0.48f;
inline constexpr float kFog = 0.35f;
inline constexpr float kBanish = 0.935f;
inline constexpr float kBlaze = 1.44f;
inline constexpr float kIce = 2.24f;
inline constexpr float kResurrect = 1.12f;
inline constexpr float kFireBall = 1.0f;
inline constexpr float kCurseDamage = 0.5f;
inline constexpr float kExp = 1.2f;
inline constexpr float kPowerUp = 1.04f;
inline constexpr float kPowerDown = 1.04f;
inline constexpr float kGainShield = 1.12f;
inline constexpr float kShieldBreak = 0.5f;
inline constexpr float kManaDrain = 1.5f;
inline constexpr float kDropFlight = 0.5f;
// Skill icon, then the resurrection's frames.
inline constexpr float kComeBack = kSkillIcon + kResurrect;
}  // namespace LevelCombatTimes

// What the fight's rules show. The rules change the model at once and tell the view what to
// play and from when (seconds from the touch); the view only draws. The flights whose length
// depends on where the cells lie on screen return it.
class LevelCombatView
{
public:
    virtual ~LevelCombatView() = default;

    virtual void showSkillIcon(int32_t row, int32_t column, int32_t skillId, float start) = 0;
    virtual void playResist(int32_t row, int32_t column, float start) = 0;
    virtual void playFog(int32_t row, int32_t column, float start) = 0;
    virtual void playResurrect(int32_t row, int32_t column, float start) = 0;
    virtual void playBanish(int32_t row, int32_t column, float start) = 0;
    virtual void playBlaze(int32_t row, int32_t column, float start) = 0;
    virtual void playIce(int32_t row, int32_t column, float start) = 0;
    virtual void playFireBall(int32_t fromRow, int32_t fromColumn, int32_t row, int32_t column, float start) = 0;
    virtual void showCurseDamage(int32_t row, int32_t column, float start) = 0;
    virtual void showExp(int32_t row, int32_t column, int64_t experience, float start) = 0;
    virtual void showReward(Reward* reward, int32_t row, int32_t column, float start) = 0;

    // The enemy of the slot gets its sprite; the cover's sprite goes.
    virtual void revealEnemy(int32_t row, int32_t column) = 0;
    virtual void clearCell(int32_t row, int32_t column) = 0;
    // A dead enemy leaves its cell at start; the stars follow the kills.
    virtual void removeEnemy(int32_t row, int32_t column, float start) = 0;
    // The drop's node in its cell, flying in from the source cell when there is one (row -1: none).
    virtual void showDrop(LevelSlotDrop* drop, int32_t row, int32_t column, int32_t fromRow, int32_t fromColumn,
                          float start) = 0;

    virtual void playPowerUp(int32_t row, int32_t column, float start) = 0;
    virtual void playGainShield(int32_t row, int32_t column, float start) = 0;
    virtual void playShieldBreak(int32_t row, int32_t column, float start) = 0;
    virtual void showHealth(int32_t row, int32_t column, int64_t health, float start) = 0;
    // A shown skill tip goes from start once no skill of the enemy applies any more.
    virtual void refreshSkillTip(int32_t row, int32_t column, float start) = 0;
    // The enemy's record became another kind: its picture, power, no countdown or tip, its sound.
    virtual void showPolymorph(int32_t row, int32_t column) = 0;
    virtual void refreshCountdown(int32_t row, int32_t column, float start) = 0;
    virtual float playCountdownAttack(int32_t row, int32_t column, float start) = 0;

    // An enemy's blow flying to the hero; on arrival the strength shows the value given.
    virtual float playEnemyAttack(int64_t damage, int32_t enemyType, int32_t row, int32_t column, int64_t strength,
                                  float start) = 0;
    virtual float playPlayerAttack(int32_t row, int32_t column, float start) = 0;
    // The player's strike turned from one enemy onto another.
    virtual float playRedirect(int32_t fromRow, int32_t fromColumn, int32_t row, int32_t column, float start) = 0;
    virtual void playManaDrain(float start) = 0;
    // Shards from the cell to the hero: mana (blue) or strength (yellow); their time is not counted.
    virtual void playShards(bool mana, int32_t row, int32_t column, float start) = 0;
    // Shown at once: a change of strength at the hero, and the strength now (which may end the
    // fight).
    virtual void showStrengthChange(int64_t change) = 0;
    virtual void setStrengthDisplay(int64_t strength) = 0;
    virtual void refreshMana() = 0;

    // A touch refused: the blocked sound, with the "target_untouchable" toast for an enemy.
    virtual void refuseTouch(int32_t row, int32_t column, bool enemy) = 0;
    virtual void clearAims() = 0;
    // A revealed stair touched: 1 the next floor, 8 the exit of the last floor.
    virtual void useStair(int32_t dropType) = 0;
    // A stair's OK-and-cancel question (key of its text); OK goes on as useStair would.
    virtual void askBeforeStair(int32_t dropType, const char* key) = 0;
    // A touch refused with the blocked sound and the toast of the key.
    virtual void refuse(const char* key) = 0;
    virtual void playEffect(const char* sound) = 0;
    // The aim marks on every revealed enemy while a scroll waits for its target.
    virtual void showAims() = 0;
    virtual void playPowerDown(int32_t row, int32_t column, float start) = 0;
    // The cost labels brought to the costs now, from the delay; each returns how long it plays.
    virtual float refreshScrollCosts(float delay) = 0;
    virtual float refreshCurseAndFlagCosts(float delay) = 0;
    virtual float refreshCostsAfterCrystal(float delay) = 0;
};
