#pragma once

#include <cstdint>
#include <initializer_list>

#include "framework/ui/MINode.h"
#include "screens/combat/LevelCombatRules.h"
#include "screens/combat/LevelCombatView.h"
#include "screens/combat/LevelFloorSlotSprite.h"
#include "screens/common/Retained.h"

class CCFiniteTimeAction;
class CCLayerColor;
class CCMenuItem;
class LevelCombatData;
class LevelCombatMainLayer;
class LevelFloorSlotEnemySprite;
class LevelFloorSlotSprite;
class LevelSlot;

// The current floor of a fight, five rows of six cells, and its touch cycle: a touch lets the
// cell act, the enemies react, touches are blocked for exactly as long as what was scheduled
// plays, and then the turn ends. The floor itself is the fight's model; this draws it.
class LevelFloorSprite : public MINode, public LevelCombatView
{
public:
    static constexpr int kRows = 5;
    static constexpr int kColumns = 6;

    ~LevelFloorSprite() override;
    // Sized and placed by the relative rectangle, added to the scene at z-order 0, the first floor
    // entered at once. Autoreleased.
    static LevelFloorSprite* create(LevelCombatData* fight, int32_t style, const CCRect& relativeRect,
                                    int touchPriority, LevelCombatMainLayer* scene);
    // The ground, then the first floor entered at once.
    bool init() override;

    // Immediate: the floor is built and opened now; otherwise the fight moves up a floor behind a
    // fade. Input is locked until the start tiles are open.
    void enterFloor(bool immediate);
    void buildFloor();
    void openStartTiles();
    // The turn's steps, run behind the touch's animations.
    void endTurn();
    void resetTurn();
    // Every cover brought to its slot's state from the delay; the longest time.
    float refreshTiles(float delay);
    // The shackle of every enemy brought to its mark from the delay; the longest time.
    float refreshEnemies(float delay);
    // The plague over every cover a curse blocks, and gone from those it no longer does, from the
    // delay.
    void refreshFeeble(float delay);

    LevelCombatRules& getRules() { return m_rules; }
    // The cell's lower tile button, the cell itself and its content node (null when the slot
    // shows nothing).
    CCMenuItem* getCell(int32_t row, int32_t column) const;
    LevelFloorSlotSprite* getSlotSprite(int32_t row, int32_t column) const;
    // A cell's touch runs the turn: what lies on it acts (or an aimed scroll falls on the enemy
    // there), the enemies react, and touches are blocked until all of it has played. Its long
    // touch asks what lies on it.
    void onSlotTouched(LevelFloorSlotSprite* cell, CCObject* sender);
    void onSlotLongTouched(LevelFloorSlotSprite* cell, CCObject* sender);
    LevelCombatMainLayer* getScene() const { return m_scene; }
    CCNode* getContent(int32_t row, int32_t column) const;
    // The cell's centre in the scene's space.
    CCPoint cellPointInScene(int32_t row, int32_t column);
    // A cell's relative rectangle of the floor.
    static CCRect cellRect(int32_t row, int32_t column);

    // The view of the rules.
    void showSkillIcon(int32_t row, int32_t column, int32_t skillId, float start) override;
    void playResist(int32_t row, int32_t column, float start) override;
    void playFog(int32_t row, int32_t column, float start) override;
    void playResurrect(int32_t row, int32_t column, float start) override;
    void playBanish(int32_t row, int32_t column, float start) override;
    void playBlaze(int32_t row, int32_t column, float start) override;
    void playIce(int32_t row, int32_t column, float start) override;
    void playFireBall(int32_t fromRow, int32_t fromColumn, int32_t row, int32_t column, float start) override;
    void showCurseDamage(int32_t row, int32_t column, float start) override;
    void showExp(int32_t row, int32_t column, int64_t experience, float start) override;
    void showReward(Reward* reward, int32_t row, int32_t column, float start) override;
    void revealEnemy(int32_t row, int32_t column) override;
    void clearCell(int32_t row, int32_t column) override;
    void removeEnemy(int32_t row, int32_t column, float start) override;
    void showDrop(LevelSlotDrop* drop, int32_t row, int32_t column, int32_t fromRow, int32_t fromColumn,
                  float start) override;
    void playPowerUp(int32_t row, int32_t column, float start) override;
    void playGainShield(int32_t row, int32_t column, float start) override;
    void playShieldBreak(int32_t row, int32_t column, float start) override;
    void showHealth(int32_t row, int32_t column, int64_t health, float start) override;
    void refreshSkillTip(int32_t row, int32_t column, float start) override;
    void showPolymorph(int32_t row, int32_t column) override;
    void refreshCountdown(int32_t row, int32_t column, float start) override;
    float playCountdownAttack(int32_t row, int32_t column, float start) override;
    float playEnemyAttack(int64_t damage, int32_t enemyType, int32_t row, int32_t column, int64_t strength,
                          float start) override;
    float playPlayerAttack(int32_t row, int32_t column, float start) override;
    float playRedirect(int32_t fromRow, int32_t fromColumn, int32_t row, int32_t column, float start) override;
    void playManaDrain(float start) override;
    void playShards(bool mana, int32_t row, int32_t column, float start) override;
    void showStrengthChange(int64_t change) override;
    void setStrengthDisplay(int64_t strength) override;
    void refreshMana() override;
    void refuseTouch(int32_t row, int32_t column, bool enemy) override;
    void clearAims() override;
    void useStair(int32_t dropType) override;
    void askBeforeStair(int32_t dropType, const char* key) override;
    void refuse(const char* key) override;
    void playEffect(const char* sound) override;
    void showAims() override;
    void playPowerDown(int32_t row, int32_t column, float start) override;
    float refreshScrollCosts(float delay) override;
    float refreshCurseAndFlagCosts(float delay) override;
    float refreshCostsAfterCrystal(float delay) override;

private:
    LevelFloorSprite(LevelCombatData* fight, int32_t style, LevelCombatMainLayer* scene);
    // The slot's cover opened by the floor itself.
    void openStartTile(LevelSlot* slot);
    LevelFloorSlotEnemySprite* enemyAt(int32_t row, int32_t column) const;
    void setContent(int32_t row, int32_t column, CCNode* node);
    // A reward found in its cell jumps to the hero.
    void sendRewardHome(CCNode* icon);
    // The dust and the pieces of a cover broken open.
    void breakCover(int32_t row, int32_t column);
    // The fire ball turns into its explosion where it lands.
    void explodeFireBall(CCNode* ball);
    // One sprite of a frame animation at the cell, shown from start, removed at its end.
    // raise and shift move it from the cell's centre (shares of the floor).
    void playFrames(const char* format, int count, float delay, const char* sound, int32_t row, int32_t column,
                    float size, bool byWidth, float start, float raise = 0, float shift = 0);
    // A node that waits hidden until start, shows, then runs the steps.
    static void runFrom(CCNode* node, float start, CCFiniteTimeAction* then);
    // The cost labels of the items of these drop types.
    float refreshCosts(float delay, std::initializer_list<int> kinds, bool burst);

    LevelCombatData* m_fight;
    int32_t m_style;
    LevelCombatMainLayer* m_scene;
    LevelCombatRules m_rules;
    Retained<LevelFloorSlotSprite> m_cells[kRows][kColumns];
    Retained<CCNode> m_contents[kRows][kColumns];
};
