#pragma once

#include <cstdint>

#include "framework/ui/MINode.h"

// A floor cell's stair or pick-up: pictures only, the rules act on its touch. Stairs show their
// portal (with a turning core for the ways on); pick-ups their picture, morale and mana floating
// over a shadow.
class LevelFloorSlotPictureSprite : public MINode
{
public:
    int32_t getRow() const { return m_row; }
    int32_t getColumn() const { return m_column; }
    // The image's texture width over the base image's (its width in a cell the base fills);
    // 0 when either is not loaded.
    static float textureWidthShare(const char* image, const char* base);

protected:
    LevelFloorSlotPictureSprite(int32_t row, int32_t column) : m_row(row), m_column(column) {}
    // Sized and placed by the rectangle, added to the parent.
    void place(const CCRect& relativeRect, int touchPriority, CCNode* parent);
    // The portal across the cell's width; a core (with its background) turning in its middle.
    void addPortal(const char* portal, const char* coreBackground, const char* core);
    // The picture as wide as its texture against the floor's tile.
    CCNode* addPicture(const char* image, int32_t style);
    // The icon floating over its shadow.
    void addFloating(const char* icon, const char* shadow, int32_t style);

private:
    int32_t m_row;
    int32_t m_column;
};
