#pragma once

#include "screens/combat/LevelFloorSlotPictureSprite.h"

// The entrance of a floor, where the player starts; it cannot be used.
class LevelFloorSlotDownstairSprite : public LevelFloorSlotPictureSprite
{
public:
    // Sized and placed by the relative rectangle, added to the floor. Autoreleased.
    static LevelFloorSlotDownstairSprite* create(int32_t row, int32_t column, const CCRect& relativeRect, int touchPriority,
                      LevelFloorSprite* parent)
    {
        auto* sprite = new LevelFloorSlotDownstairSprite(row, column, parent);
        sprite->place(relativeRect, touchPriority);
        sprite->addPortal("portal_normal.png", nullptr, nullptr);
        return sprite;
    }

    // Refused.
    void touched(CCObject* sender) override;

private:
    LevelFloorSlotDownstairSprite(int32_t row, int32_t column, LevelFloorSprite* floor) : LevelFloorSlotPictureSprite(row, column, floor) {}
};
