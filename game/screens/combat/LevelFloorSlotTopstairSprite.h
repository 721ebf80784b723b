#pragma once

#include "screens/combat/LevelFloorSlotPictureSprite.h"

// The exit of the last floor, which reports the fight.
class LevelFloorSlotTopstairSprite : public LevelFloorSlotPictureSprite
{
public:
    // Sized and placed by the relative rectangle, added to the parent. Autoreleased.
    static LevelFloorSlotTopstairSprite* create(int32_t row, int32_t column, const CCRect& relativeRect, int touchPriority,
                      CCNode* parent)
    {
        if (parent == nullptr) return nullptr;
        auto* sprite = new LevelFloorSlotTopstairSprite(row, column);
        sprite->place(relativeRect, touchPriority, parent);
        sprite->addPortal("portal_exit.png", "portal_exit_core_bg.png", "portal_exit_core.png");
        return sprite;
    }

private:
    LevelFloorSlotTopstairSprite(int32_t row, int32_t column) : LevelFloorSlotPictureSprite(row, column) {}
};
