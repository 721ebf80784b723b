#pragma once

#include "screens/combat/LevelFloorSlotCostSprite.h"

// A curse an enemy laid on the floor: the player removes it for its cost.
class LevelFloorSlotCurseSprite : public LevelFloorSlotCostSprite
{
public:
    // Sized and placed by the relative rectangle, added to the parent. Null without its record.
    static LevelFloorSlotCurseSprite* create(LevelSlotDrop* drop, int32_t row, int32_t column, LevelCombatRules* rules,
                                              int32_t style, const CCRect& relativeRect, int touchPriority, CCNode* parent);
    // The picture's name.
    static std::string imageOf(LevelSlotDrop* drop);

private:
    LevelFloorSlotCurseSprite(LevelSlotDrop* drop, int32_t row, int32_t column, LevelCombatRules* rules)
        : LevelFloorSlotCostSprite(drop, row, column, rules)
    {
    }
};
