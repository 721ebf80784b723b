/*
 * Lays out gear in rows of two, each place made of a touchable menu item and a GearSprite over the
 * same rectangle. createCellItems builds the empty places, fillCellItem later puts gear into them,
 * and the tag given to each sprite links the two. A touch opens the gear's detail from the nearest
 * popup above the table.
 */
#include "screens/hero/GearTableView.h"

#include "core/CCArray.h"
#include "data/gear/GearData.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIPopupLayer.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/hero/GearDetailPopupLayer.h"
#include "screens/hero/GearSprite.h"

namespace {

CCRect gearPlace(int position)
{
    // Position 0 covers 0 to 0.495 and position 1, centred at 0.7525, covers 0.505 to 1, which
    // leaves a gap of 0.01 between them.
    return CCRect(0.2475f + 0.505f * static_cast<float>(position), 0.5f, 0.495f, 0.95f);
}

}  // namespace

GearTableView* GearTableView::create(const CCRect& relativeRect, float visibleRows, int touchPriority, CCNode* parent)
{
    return place(new GearTableView(), relativeRect, visibleRows, touchPriority, parent, kPerRow, 1);
}

void GearTableView::createCellItems(CCTableViewCell* cell, CCArray* itemNodes)
{
    for (int i = 0; i < kPerRow; ++i) {
        MIMenuItemImage* item = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", gearPlace(i), cell, nullptr, nullptr);
        item->setZOrder(1);
        itemNodes->addObject(item);
        // Created without gear and therefore hidden until fillCellItem hands it a piece. The tag
        // kCellTag + i must match the lookup there.
        GearSprite::create(nullptr, gearPlace(i), getTouchPriority(), cell)->setTag(kCellTag + i);
    }
}

void GearTableView::fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray*)
{
    static_cast<GearSprite*>(cell->getChildByTag(kCellTag + position))->setGearData(static_cast<GearData*>(item));
}

void GearTableView::onItemTouched(CCNode*, CCObject* item)
{
    auto* gear = static_cast<GearData*>(item);
    // A piece of a kind the served gear data lacks has no detail to show.
    if (gear->getGear() == nullptr) return;
    for (CCNode* up = getParent(); up != nullptr; up = up->getParent()) {
        if (auto* popup = dynamic_cast<MIPopupLayer*>(up)) {
            popup->showChildPopup(GearDetailPopupLayer::create(gear), 2);
            return;
        }
    }
}
