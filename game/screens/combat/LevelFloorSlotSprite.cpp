/*
 * Builds the ground button of one cell and forwards its touches. The node is placed before build
 * runs, since the button fills it and the menu takes its touch priority. Both handlers give the
 * floor this node, whose row and column tell it which content should answer.
 */
#include "screens/combat/LevelFloorSlotSprite.h"

#include <string>

#include "framework/MIRandom.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "screens/combat/LevelFloorSprite.h"
#include "screens/combat/PlacedNode.h"

LevelFloorSlotSprite::LevelFloorSlotSprite(int32_t row, int32_t column, LevelFloorSprite* floor)
    : m_row(row), m_column(column), m_floor(floor)
{
}

LevelFloorSlotSprite::~LevelFloorSlotSprite() = default;

LevelFloorSlotSprite* LevelFloorSlotSprite::create(int32_t row, int32_t column, const CCRect& relativeRect,
                                                   int touchPriority, LevelFloorSprite* floor, int32_t style)
{
    auto* slot = new LevelFloorSlotSprite(row, column, floor);
    slot->setAnchorPoint(CCPoint(0.5f, 0.5f));
    placedNode(slot, relativeRect, touchPriority, floor);
    slot->build(style);
    return slot;
}

void LevelFloorSlotSprite::build(int32_t style)
{
    int k = static_cast<int>(MIRandom::unit() * 3);
    // The draw picks picture 0, 1 or 2: 0.5 * 3 is cut to 1. A draw of exactly 1 would give 3 and
    // is folded back to 0.
    if (k >= 3) k = 0;
    const std::string lower = safeFormat("tile_%d_lower_%d.png", style, k);
    // The same picture serves both states, so a press changes nothing to see.
    MIMenuItemImage* item = MIMenuItemImage::create(lower.c_str(), lower.c_str(), CCRect(0.5f, 0.5f, 1.0f, 1.0f), this,
                                                    this, menu_selector(LevelFloorSlotSprite::onTouched));
    item->setLongTouchHandler(this, static_cast<SEL_CallFuncO>(&LevelFloorSlotSprite::onLongTouched));
    MIMenu* menu = addMenuWithItems(this, getTouchPriority(), item, nullptr);
    menu->setLongTouchEnabled(true);
    menu->setClickSound(nullptr);
    m_item = item;
}

void LevelFloorSlotSprite::onTouched(CCObject* sender)
{
    m_floor->onSlotTouched(this, sender);
}

void LevelFloorSlotSprite::onLongTouched(CCObject* sender)
{
    m_floor->onSlotLongTouched(this, sender);
}
