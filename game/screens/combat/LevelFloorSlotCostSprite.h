#pragma once

#include <cstdint>
#include <string>

#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class LevelCombatRules;
class LevelSlotDrop;
class MILabelAtlas;

// A floor cell's item that costs mana (a scroll, a curse or a flag): its picture, and in the
// lower right corner a mana icon with the cost now. The cost label follows the cost with a drop
// in from large or a burst out.
class LevelFloorSlotCostSprite : public MINode
{
public:
    ~LevelFloorSlotCostSprite() override;

    LevelSlotDrop* getData() const { return m_drop; }
    int32_t getRow() const { return m_row; }
    int32_t getColumn() const { return m_column; }
    MILabelAtlas* getCostLabel() const { return m_cost; }

    // Nothing when the label shows the cost already (0); otherwise its time.
    float showCostDrop(float delay);
    float showCostBurst(float delay);

protected:
    LevelFloorSlotCostSprite(LevelSlotDrop* drop, int32_t row, int32_t column, LevelCombatRules* rules);
    // Sized and placed by the rectangle, added to the parent; the picture as wide as its texture is
    // against the floor's tile, the mana icon iconShare of the picture's height, sparks of the spark
    // image rising over the picture.
    void build(const std::string& image, float iconShare, const char* spark, int32_t style, const CCRect& relativeRect,
               int touchPriority, CCNode* parent);

private:
    float showCostChange(float delay, bool burst);

    Retained<LevelSlotDrop> m_drop;
    int32_t m_row;
    int32_t m_column;
    LevelCombatRules* m_rules;
    CCRect m_costRect;
    Retained<MILabelAtlas> m_cost;
};
