#pragma once

#include "screens/combat/LevelFloorSlotPictureSprite.h"

// The entrance of a floor, where the player starts; it cannot be used.
class LevelFloorSlotDownstairSprite : public LevelFloorSlotPictureSprite
{
public:
    // Sized and placed by the relative rectangle, added to the parent. Autoreleased.
    static LevelFloorSlotDownstairSprite* create(int32_t row, int32_t column, const CCRect& relativeRect, int touchPriority,
                      CCNode* parent)
    {
        if (parent == nullptr) return nullptr;
        auto* sprite = new LevelFloorSlotDownstairSprite(row, column);
        sprite->place(relativeRect, touchPriority, parent);
        sprite->addPortal("portal_normal.png", nullptr, nullptr);
        return sprite;
    }

private:
    LevelFloorSlotDownstairSprite(int32_t row, int32_t column) : LevelFloorSlotPictureSprite(row, column) {}
};
