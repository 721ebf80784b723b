#pragma once

#include <cstdint>

#include "framework/ui/MINode.h"
#include "screens/combat/LevelFloorSlotTouchable.h"

class LevelCombatRules;
class LevelFloorSprite;
class LevelSlot;

// A floor cell's stair or pick-up. Stairs show their portal (with a turning core for the ways
// on); pick-ups their picture, morale and mana floating over a shadow. Each kind acts on its own
// touch; a long touch tells what lies here.
class LevelFloorSlotPictureSprite : public MINode, public LevelFloorSlotTouchable
{
public:
    int32_t getRow() const { return m_row; }
    int32_t getColumn() const { return m_column; }
    void longTouched(CCObject* sender) override;
    // The image's texture width over the base image's (its width in a cell the base fills);
    // 0 when either is not loaded.
    static float textureWidthShare(const char* image, const char* base);

protected:
    LevelFloorSlotPictureSprite(int32_t row, int32_t column, LevelFloorSprite* floor)
        : m_row(row), m_column(column), m_floor(floor)
    {
    }
    // Sized and placed by the rectangle, added to the floor.
    void place(const CCRect& relativeRect, int touchPriority);
    LevelFloorSprite* floor() const { return m_floor; }
    LevelCombatRules& rules() const;
    // The fight's slot under this node.
    LevelSlot* slot() const;
    // The portal across the cell's width; a core (with its background) turning in its middle.
    void addPortal(const char* portal, const char* coreBackground, const char* core);
    // The picture as wide as its texture against the floor's tile.
    CCNode* addPicture(const char* image, int32_t style);
    // The icon floating over its shadow.
    void addFloating(const char* icon, const char* shadow, int32_t style);

private:
    int32_t m_row;
    int32_t m_column;
    // The floor is this node's parent and outlives it.
    LevelFloorSprite* m_floor;
};
