#pragma once

#include <cstdint>
#include <string>

#include "framework/ui/MINode.h"
#include "screens/combat/LevelFloorSlotTouchable.h"
#include "screens/common/Retained.h"

class LevelCombatRules;
class LevelFloorSprite;
class LevelSlot;
class LevelSlotDrop;
class MILabelAtlas;

// A floor cell's item that costs mana (a scroll, a curse or a flag): its picture, and in the
// lower right corner a mana icon with the cost now. The cost label follows the cost with a drop
// in from large or a burst out. A long touch tells what the item is.
class LevelFloorSlotCostSprite : public MINode, public LevelFloorSlotTouchable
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

    void longTouched(CCObject* sender) override;

protected:
    LevelFloorSlotCostSprite(LevelSlotDrop* drop, int32_t row, int32_t column, LevelFloorSprite* floor);
    // Sized and placed by the rectangle, added to the floor; the picture as wide as its texture is
    // against the floor's tile, the mana icon iconShare of the picture's height, sparks of the spark
    // image rising over the picture.
    void build(const std::string& image, float iconShare, const char* spark, int32_t style, const CCRect& relativeRect,
               int touchPriority);
    LevelCombatRules& rules() const;
    // The fight's slot under this node.
    LevelSlot* slot() const;

private:
    float showCostChange(float delay, bool burst);

    Retained<LevelSlotDrop> m_drop;
    int32_t m_row;
    int32_t m_column;
    // The floor is this node's parent and outlives it.
    LevelFloorSprite* m_floor;
    CCRect m_costRect;
    Retained<MILabelAtlas> m_cost;
};
