#pragma once

#include "screens/combat/LevelFloorSlotCostSprite.h"

// A scroll on the floor: the player uses it for its cost.
class LevelFloorSlotScrollSprite : public LevelFloorSlotCostSprite
{
public:
    // Sized and placed by the relative rectangle, added to the parent. Null without its record.
    static LevelFloorSlotScrollSprite* create(LevelSlotDrop* drop, int32_t row, int32_t column, LevelCombatRules* rules,
                                              int32_t style, const CCRect& relativeRect, int touchPriority, CCNode* parent);
    // The picture's name.
    static std::string imageOf(LevelSlotDrop* drop);

private:
    LevelFloorSlotScrollSprite(LevelSlotDrop* drop, int32_t row, int32_t column, LevelCombatRules* rules)
        : LevelFloorSlotCostSprite(drop, row, column, rules)
    {
    }
};
