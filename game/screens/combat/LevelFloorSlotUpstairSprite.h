#pragma once

#include "screens/combat/LevelFloorSlotPictureSprite.h"

// The stair to the next floor.
class LevelFloorSlotUpstairSprite : public LevelFloorSlotPictureSprite
{
public:
    // Sized and placed by the relative rectangle, added to the parent. Autoreleased.
    static LevelFloorSlotUpstairSprite* create(int32_t row, int32_t column, const CCRect& relativeRect, int touchPriority,
                      CCNode* parent)
    {
        if (parent == nullptr) return nullptr;
        auto* sprite = new LevelFloorSlotUpstairSprite(row, column);
        sprite->place(relativeRect, touchPriority, parent);
        sprite->addPortal("portal_normal.png", "portal_normal_core_bg.png", "portal_normal_core.png");
        return sprite;
    }

private:
    LevelFloorSlotUpstairSprite(int32_t row, int32_t column) : LevelFloorSlotPictureSprite(row, column) {}
};
