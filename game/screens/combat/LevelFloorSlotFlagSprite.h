#pragma once

#include "screens/combat/LevelFloorSlotCostSprite.h"

// An attack or armour flag on the floor: the player removes it for its cost.
class LevelFloorSlotFlagSprite : public LevelFloorSlotCostSprite
{
public:
    // Sized and placed by the relative rectangle, added to the floor. Autoreleased.
    static LevelFloorSlotFlagSprite* create(LevelSlotDrop* drop, int32_t row, int32_t column, int32_t style,
                                              const CCRect& relativeRect, int touchPriority, LevelFloorSprite* parent);
    // The picture's name.
    static std::string imageOf(LevelSlotDrop* drop);
    // Removed for its cost.
    void touched(CCObject* sender) override;

private:
    LevelFloorSlotFlagSprite(LevelSlotDrop* drop, int32_t row, int32_t column, LevelFloorSprite* floor)
        : LevelFloorSlotCostSprite(drop, row, column, floor)
    {
    }
};
