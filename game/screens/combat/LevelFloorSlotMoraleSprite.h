#pragma once

#include "screens/combat/LevelFloorSlotPictureSprite.h"

// A morale pick-up: it restores troop strength.
class LevelFloorSlotMoraleSprite : public LevelFloorSlotPictureSprite
{
public:
    // Sized and placed by the relative rectangle, added to the parent. Autoreleased.
    static LevelFloorSlotMoraleSprite* create(int32_t row, int32_t column, int32_t style, const CCRect& relativeRect, int touchPriority,
                      CCNode* parent)
    {
        if (parent == nullptr) return nullptr;
        auto* sprite = new LevelFloorSlotMoraleSprite(row, column);
        sprite->place(relativeRect, touchPriority, parent);
        sprite->addFloating("tag_morale.png", "tag_morale_shadow.png", style);
        return sprite;
    }

private:
    LevelFloorSlotMoraleSprite(int32_t row, int32_t column) : LevelFloorSlotPictureSprite(row, column) {}
};
