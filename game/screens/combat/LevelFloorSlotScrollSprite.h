#pragma once

#include "screens/combat/LevelFloorSlotCostSprite.h"

class LevelFloorSlotEnemySprite;

// A scroll on the floor: the player uses it for its cost.
class LevelFloorSlotScrollSprite : public LevelFloorSlotCostSprite
{
public:
    // Sized and placed by the relative rectangle, added to the floor. Autoreleased.
    static LevelFloorSlotScrollSprite* create(LevelSlotDrop* drop, int32_t row, int32_t column, int32_t style,
                                              const CCRect& relativeRect, int touchPriority, LevelFloorSprite* parent);
    // The picture's name.
    static std::string imageOf(LevelSlotDrop* drop);
    // Used at once, or aimed at an enemy first; refused while silenced, without the mana or
    // without a target.
    void touched(CCObject* sender) override;
    // Uses the scroll, on the enemy for the kinds aimed at one (null for the others); its time.
    float useOn(LevelFloorSlotEnemySprite* target);

private:
    LevelFloorSlotScrollSprite(LevelSlotDrop* drop, int32_t row, int32_t column, LevelFloorSprite* floor)
        : LevelFloorSlotCostSprite(drop, row, column, floor)
    {
    }
};
