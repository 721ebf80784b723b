#pragma once

#include "screens/combat/LevelFloorSlotCostSprite.h"

// An attack or armour flag on the floor: the player removes it for its cost.
class LevelFloorSlotFlagSprite : public LevelFloorSlotCostSprite
{
public:
    // Sized and placed by the relative rectangle, added to the parent. Null without its record.
    static LevelFloorSlotFlagSprite* create(LevelSlotDrop* drop, int32_t row, int32_t column, LevelCombatRules* rules,
                                              int32_t style, const CCRect& relativeRect, int touchPriority, CCNode* parent);
    // The picture's name.
    static std::string imageOf(LevelSlotDrop* drop);

private:
    LevelFloorSlotFlagSprite(LevelSlotDrop* drop, int32_t row, int32_t column, LevelCombatRules* rules)
        : LevelFloorSlotCostSprite(drop, row, column, rules)
    {
    }
};
