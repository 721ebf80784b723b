#pragma once

#include "screens/combat/LevelFloorSlotCostSprite.h"

// A curse an enemy laid on the floor: the player removes it for its cost.
class LevelFloorSlotCurseSprite : public LevelFloorSlotCostSprite
{
public:
    // Sized and placed by the relative rectangle, added to the floor. Autoreleased.
    static LevelFloorSlotCurseSprite* create(LevelSlotDrop* drop, int32_t row, int32_t column, int32_t style,
                                              const CCRect& relativeRect, int touchPriority, LevelFloorSprite* parent);
    // The picture's name.
    static std::string imageOf(LevelSlotDrop* drop);
    // Removed for its cost.
    void touched(CCObject* sender) override;

private:
    LevelFloorSlotCurseSprite(LevelSlotDrop* drop, int32_t row, int32_t column, LevelFloorSprite* floor)
        : LevelFloorSlotCostSprite(drop, row, column, floor)
    {
    }
};
