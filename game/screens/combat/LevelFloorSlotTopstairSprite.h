#pragma once

#include "screens/combat/LevelFloorSlotPictureSprite.h"

// The exit of the last floor, which reports the fight.
class LevelFloorSlotTopstairSprite : public LevelFloorSlotPictureSprite
{
public:
    // Sized and placed by the relative rectangle, added to the floor. Autoreleased.
    static LevelFloorSlotTopstairSprite* create(int32_t row, int32_t column, const CCRect& relativeRect, int touchPriority,
                      LevelFloorSprite* parent)
    {
        auto* sprite = new LevelFloorSlotTopstairSprite(row, column, parent);
        sprite->place(relativeRect, touchPriority);
        sprite->addPortal("portal_exit.png", "portal_exit_core_bg.png", "portal_exit_core.png");
        return sprite;
    }

    // Reports the fight, asking first while enemies are left or a reward is hidden.
    void touched(CCObject* sender) override;

private:
    LevelFloorSlotTopstairSprite(int32_t row, int32_t column, LevelFloorSprite* floor) : LevelFloorSlotPictureSprite(row, column, floor) {}
};
