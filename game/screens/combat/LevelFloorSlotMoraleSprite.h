#pragma once

#include "screens/combat/LevelFloorSlotPictureSprite.h"

// A morale pick-up: it restores troop strength.
class LevelFloorSlotMoraleSprite : public LevelFloorSlotPictureSprite
{
public:
    // Sized and placed by the relative rectangle, added to the floor. Autoreleased.
    static LevelFloorSlotMoraleSprite* create(int32_t row, int32_t column, int32_t style, const CCRect& relativeRect, int touchPriority,
                      LevelFloorSprite* parent)
    {
        auto* sprite = new LevelFloorSlotMoraleSprite(row, column, parent);
        sprite->place(relativeRect, touchPriority);
        sprite->addFloating("tag_morale.png", "tag_morale_shadow.png", style);
        return sprite;
    }

    // The strength is restored.
    void touched(CCObject* sender) override;

private:
    LevelFloorSlotMoraleSprite(int32_t row, int32_t column, LevelFloorSprite* floor) : LevelFloorSlotPictureSprite(row, column, floor) {}
};
