#pragma once

#include "screens/combat/LevelFloorSlotPictureSprite.h"

// The stair to the next floor.
class LevelFloorSlotUpstairSprite : public LevelFloorSlotPictureSprite
{
public:
    // Sized and placed by the relative rectangle, added to the floor. Autoreleased.
    static LevelFloorSlotUpstairSprite* create(int32_t row, int32_t column, const CCRect& relativeRect, int touchPriority,
                      LevelFloorSprite* parent)
    {
        auto* sprite = new LevelFloorSlotUpstairSprite(row, column, parent);
        sprite->place(relativeRect, touchPriority);
        sprite->addPortal("portal_normal.png", "portal_normal_core_bg.png", "portal_normal_core.png");
        return sprite;
    }

    // Up to the next floor, asking first while enemies are left or a reward is hidden.
    void touched(CCObject* sender) override;

private:
    LevelFloorSlotUpstairSprite(int32_t row, int32_t column, LevelFloorSprite* floor) : LevelFloorSlotPictureSprite(row, column, floor) {}
};
