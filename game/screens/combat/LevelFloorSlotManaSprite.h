#pragma once

#include "screens/combat/LevelFloorSlotPictureSprite.h"

// A mana pick-up.
class LevelFloorSlotManaSprite : public LevelFloorSlotPictureSprite
{
public:
    // Sized and placed by the relative rectangle, added to the parent. Autoreleased.
    static LevelFloorSlotManaSprite* create(int32_t row, int32_t column, int32_t style, const CCRect& relativeRect, int touchPriority,
                      CCNode* parent)
    {
        if (parent == nullptr) return nullptr;
        auto* sprite = new LevelFloorSlotManaSprite(row, column);
        sprite->place(relativeRect, touchPriority, parent);
        sprite->addFloating("tag_mana.png", "tag_mana_shadow.png", style);
        return sprite;
    }

private:
    LevelFloorSlotManaSprite(int32_t row, int32_t column) : LevelFloorSlotPictureSprite(row, column) {}
};
