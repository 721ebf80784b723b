#pragma once

#include <cstdint>

#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class AmountSprite;
class CampaignEnemyData;
class MISprite;

// A revealed enemy on the floor: its picture in its frame, type, power, shield and countdown.
// The rules change the enemy's record; this only shows it.
class LevelFloorSlotEnemySprite : public MINode
{
public:
    ~LevelFloorSlotEnemySprite() override;
    // Placed by the relative rectangle of the parent and added to it at z-order 2. Autoreleased.
    static LevelFloorSlotEnemySprite* create(CampaignEnemyData* enemy, int32_t row, int32_t column,
                                             const CCRect& relativeRect, CCNode* parent, bool lastOfLevel);

    CampaignEnemyData* getEnemy() const { return m_enemy; }
    int32_t getRow() const { return m_row; }
    int32_t getColumn() const { return m_column; }

    void setHealthDisplay(int64_t health);
    // The shield icon, countdown and picture from the record as it is now.
    void refreshLook();
    void showAim(bool shown);

private:
    LevelFloorSlotEnemySprite(CampaignEnemyData* enemy, int32_t row, int32_t column);
    void build(bool lastOfLevel);

    CampaignEnemyData* m_enemy;
    int32_t m_row;
    int32_t m_column;
    Retained<MISprite> m_picture;
    Retained<AmountSprite> m_health;
    Retained<MISprite> m_shield;
    Retained<MISprite> m_countdownIcon;
    Retained<CCNode> m_countdownLabel;
    Retained<MISprite> m_aim;
};
