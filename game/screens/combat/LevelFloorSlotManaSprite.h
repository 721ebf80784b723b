#pragma once

#include "screens/combat/LevelFloorSlotPictureSprite.h"

// A mana pick-up.
class LevelFloorSlotManaSprite : public LevelFloorSlotPictureSprite
{
public:
    // Sized and placed by the relative rectangle, added to the floor. Autoreleased.
    static LevelFloorSlotManaSprite* create(int32_t row, int32_t column, int32_t style, const CCRect& relativeRect, int touchPriority,
                      LevelFloorSprite* parent)
    {
        auto* sprite = new LevelFloorSlotManaSprite(row, column, parent);
        sprite->place(relativeRect, touchPriority);
        sprite->addFloating("tag_mana.png", "tag_mana_shadow.png", style);
        return sprite;
    }

    // The mana is picked up.
    void touched(CCObject* sender) override;

private:
    LevelFloorSlotManaSprite(int32_t row, int32_t column, LevelFloorSprite* floor) : LevelFloorSlotPictureSprite(row, column, floor) {}
};
