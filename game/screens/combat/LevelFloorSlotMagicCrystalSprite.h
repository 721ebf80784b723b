#pragma once

#include "screens/combat/LevelFloorSlotPictureSprite.h"

// A magic crystal: it lowers the cost of what lies revealed on the floor.
class LevelFloorSlotMagicCrystalSprite : public LevelFloorSlotPictureSprite
{
public:
    // Sized and placed by the relative rectangle, added to the floor. Autoreleased.
    static LevelFloorSlotMagicCrystalSprite* create(int32_t row, int32_t column, int32_t style, const CCRect& relativeRect,
                                                    int touchPriority, LevelFloorSprite* parent);

    // Lowers the costs and changes the enemies; refused while nothing has a cost to lower.
    void touched(CCObject* sender) override;

private:
    LevelFloorSlotMagicCrystalSprite(int32_t row, int32_t column, LevelFloorSprite* floor)
        : LevelFloorSlotPictureSprite(row, column, floor)
    {
    }
};
