#pragma once

#include <cstdint>

class CampaignEnemyData;
class FloorCombatData;
class LevelCombatData;
class LevelCombatView;
class LevelSlot;
class LevelSlotDrop;

// The fight's rules on the current floor: opening tiles, the exchange of blows, deaths, the
// enemies' skills, the player's campaign skills and the end of a turn. They change the model at
// once and tell the view what to play; every operation returns how long what it scheduled takes
// (seconds), and the touch handlers add that to the fight's animation time. Every chance draws
// from MIRandom's source.
class LevelCombatRules
{
public:
    LevelCombatRules(LevelCombatData* fight, LevelCombatView* view) : m_fight(fight), m_view(view) {}

    // An int64 times a per-mille value, truncated toward zero; saturates instead of wrapping.
    static int64_t perMille(int64_t value, int64_t perMilleValue);

    FloorCombatData* floor() const;
    bool isInputLocked() const;
    void setInputLocked(bool locked);
    bool isTurnPassed() const;

    // What a touch handler scheduled, added to the fight's animation time.
    void addAnimationTime(float time);
    // After the turn's animations, when it passed: blocks wear off, periodic skills act, curses
    // bite.
    void endTurn();
    // Clears the animation time and the turn flag.
    void resetTurn();

    // The campaign skills that act when a floor is entered.
    void applyFloorSkills();
    // A tile opening; byPlayer false when the floor opens it itself (never refused, ends no turn).
    float openTile(LevelSlot* slot, bool byPlayer);
    float attackEnemy(LevelSlot* slot);
    float exchange(LevelSlot* slot, bool enemyStrikes, bool playerStrikes, float start);
    float playEnemyReactions(float start);

    float useBanish(LevelSlot* slot, float start);
    float useFireBall(LevelSlot* slot, int32_t fromRow, int32_t fromColumn, float start);
    float useBlaze(LevelSlot* slot, float start);
    float useIceShackle(LevelSlot* slot, int32_t turns, float start);
    float polymorph(LevelSlot* slot, int32_t perMilleValue, float start);

    float showDrop(LevelSlotDrop* drop, int32_t row, int32_t column, int32_t fromRow, int32_t fromColumn, float start);
    // A powered-down enemy's animation.
    static constexpr float kPowerDownTime = 1.04f;
    // The tip recorded once the star prompt of a stair has been shown to the account.
    static constexpr int32_t kStarPromptTip = 100004;

    // Stairs ask first while enemies are left (once per account) or a reward is still hidden. A
    // fight follows a login, which always leaves an account current.
    void touchStair(int32_t dropType);
    // The scroll of a cell that shows it: its record is known (the cell of a scroll "scrolls.xml"
    // lacks shows nothing to touch).
    float touchScroll(LevelSlot* slot);
    // Uses the scroll of the slot, on the target slot's enemy for the aimed kinds (else null); a
    // shown scroll, as for touchScroll.
    float useScroll(LevelSlot* scrollSlot, LevelSlot* target);
    // A curse or flag removed for its mana.
    float removeCurseOrFlag(LevelSlot* slot);
    float useCrystal(LevelSlot* slot);
    float useMorale(LevelSlot* slot);
    float useMana(LevelSlot* slot);
    // The mana a scroll, curse or flag costs now: 0 while the floor's free charge of its kind
    // lasts; never below 0.
    int32_t costOf(LevelSlotDrop* drop) const;
    float powerDownAllEnemies(int32_t perMilleValue, int32_t kind, float delay);
    float unshieldAllEnemies(int32_t flag, float delay);
    float powerUpAllEnemies(int32_t perMilleValue, int32_t skillId, int32_t kind, float delay);
    float shieldAllEnemies(int32_t flag, float delay);

private:
    bool chance(int32_t percent) const;
    bool chancePerMille(int32_t perMilleValue) const;
    // The player's campaign skill when the fight has it and its chance succeeds.
    bool playerSkillFires(int32_t skillId, int32_t* valueA = nullptr) const;
    float die(LevelSlot* slot, CampaignEnemyData* enemy, bool noResurrection, float start);
    float afterHealthChange(LevelSlot* slot, CampaignEnemyData* enemy, float start);
    // The slot holds an untouchable (skill 5) enemy.
    float vanish(LevelSlot* slot, float start);
    float scrollDamage(LevelSlot* slot, CampaignEnemyData* enemy, float first, float start);
    float resisted(LevelSlot* slot, int32_t skillId, float first, float start);
    void loseStrengthShare(int32_t perMilleValue);
    bool isLastEnemy(CampaignEnemyData* enemy) const;
    // A strike of the scroll's power: the morale moves by power - 1000 around it.
    template <class Strike>
    float withPower(int32_t power, Strike strike);

    LevelCombatData* m_fight;
    LevelCombatView* m_view;
};
