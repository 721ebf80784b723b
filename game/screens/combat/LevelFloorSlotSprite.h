#pragma once

#include <cstdint>

#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class CCMenuItem;
class LevelFloorSprite;

// The floor under one slot: its lower tile picture, which takes the slot's touches and long
// touches and hands them to the floor, which passes them on to what lies on the slot. Covers,
// enemies and items lie above it.
class LevelFloorSlotSprite : public MINode
{
public:
    ~LevelFloorSlotSprite() override;
    // Sized and placed by the relative rectangle of the floor, at the floor's touch priority, and
    // added to it. Autoreleased.
    static LevelFloorSlotSprite* create(int32_t row, int32_t column, const CCRect& relativeRect, int touchPriority,
                                        LevelFloorSprite* floor, int32_t style);

    int32_t getRow() const { return m_row; }
    int32_t getColumn() const { return m_column; }
    // The lower tile's button.
    CCMenuItem* getItem() const { return m_item.get(); }

    void onTouched(CCObject* sender);
    void onLongTouched(CCObject* sender);

private:
    LevelFloorSlotSprite(int32_t row, int32_t column, LevelFloorSprite* floor);
    void build(int32_t style);

    int32_t m_row;
    int32_t m_column;
    // The floor is this node's parent and outlives it.
    LevelFloorSprite* m_floor;
    Retained<CCMenuItem> m_item;
    // Kept for what a slot may carry; nothing sets it.
    Retained<CCObject> m_object;
};
