#pragma once

#include <cstdint>

#include "framework/ui/MINode.h"
#include "screens/combat/LevelFloorSlotTouchable.h"
#include "screens/common/Retained.h"

class AmountSprite;
class CampaignEnemyData;
class LevelFloorSprite;
class MILabelAtlas;
class MISprite;

// A revealed enemy on the floor: its picture in its frame, type, power, shield, skill tip,
// countdown, aim and shackle. A touch strikes it. The rules change the enemy's record; this
// shows it.
class LevelFloorSlotEnemySprite : public MINode, public LevelFloorSlotTouchable
{
public:
    // One turn of the aim mark.
    static constexpr float kAimTurnSeconds = 6.0f;
    // How long the shackle takes to come or go, and the countdown's number to land.
    static constexpr float kShackleSeconds = 0.35f;
    static constexpr float kCountdownLandSeconds = 0.25f;

    ~LevelFloorSlotEnemySprite() override;
    // Placed by the relative rectangle of the floor and added to it at z-order 2. Autoreleased.
    static LevelFloorSlotEnemySprite* create(CampaignEnemyData* enemy, int32_t row, int32_t column,
                                             const CCRect& relativeRect, LevelFloorSprite* parent, bool lastOfLevel);

    // The player strikes and is struck; refused while the slot is blocked.
    void touched(CCObject* sender) override;
    // The enemy's detail.
    void longTouched(CCObject* sender) override;

    CampaignEnemyData* getEnemy() const { return m_enemy; }
    int32_t getRow() const { return m_row; }
    int32_t getColumn() const { return m_column; }
    MISprite* getPicture() const { return m_picture.get(); }
    MISprite* getShield() const { return m_shield.get(); }
    MISprite* getSkillTip() const { return m_skillTip.get(); }
    MISprite* getCountdownIcon() const { return m_countdownIcon.get(); }
    MILabelAtlas* getCountdownLabel() const { return m_countdownLabel.get(); }
    MISprite* getAim() const { return m_aim.get(); }
    MISprite* getShackle() const { return m_shackle.get(); }

    void setHealthDisplay(int64_t health);
    // The health display shows the value from the delay on.
    void showHealthFrom(int64_t health, float delay);
    // The health display shows the power the record has when the delay has run.
    void refreshHealth();
    void refreshHealthFrom(float delay);
    // The shield icon as the record's shield state is now, or from the delay on.
    void refreshShield();
    void refreshShieldFrom(float delay);
    // The shackle comes or goes with the record's mark, from the delay; how long that takes (0
    // when nothing changes).
    float refreshShackle(float delay);
    // The countdown's number; a copy of it lands on it from ten times its size from the delay.
    void refreshCountdown(float delay);
    // A shown skill tip goes from the delay once no skill of the enemy applies any more.
    void refreshSkillTip(float delay);
    // The record became another enemy: its picture and power, no countdown and no tip.
    void showPolymorph();
    // The aim mark turning while a scroll waits for its target; hidden and still otherwise.
    void showAim(bool shown);

private:
    LevelFloorSlotEnemySprite(CampaignEnemyData* enemy, int32_t row, int32_t column, LevelFloorSprite* floor);
    void build(bool lastOfLevel);
    // The thumbnail of the first skill that applies; null when none does.
    const char* skillTipImage() const;

    CampaignEnemyData* m_enemy;
    int32_t m_row;
    int32_t m_column;
    // The floor is this node's parent and outlives it.
    LevelFloorSprite* m_floor;
    // The picture's and the frame's rectangle.
    CCRect m_pictureRect;
    CCRect m_countdownRect;
    Retained<MISprite> m_picture;
    Retained<AmountSprite> m_health;
    Retained<MISprite> m_shield;
    Retained<MISprite> m_skillTip;
    Retained<MISprite> m_countdownIcon;
    Retained<MILabelAtlas> m_countdownLabel;
    Retained<MISprite> m_aim;
    Retained<MISprite> m_shackle;
    // Where the shackle is headed, which its visibility only shows once its delay has run.
    bool m_shackled = false;
};
