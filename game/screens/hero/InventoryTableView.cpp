/*
 * Builds rows of item places for a scrolling table and turns a tap on one into a request to the
 * popup above it. createCellItems puts an empty button on each place of a cell, and fillCellItem
 * later draws the entry's pictures over it. Both take their geometry from slotRect, so the buttons
 * and pictures line up. Nothing here copies the list: the lookup and the tap work on the same
 * ItemData entries that the table holds.
 */
#include "screens/hero/InventoryTableView.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/items/Item.h"
#include "data/items/ItemData.h"
#include "framework/MIUtils.h"
#include "framework/ui/AmountSprite.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/TextOf.h"
#include "screens/hero/InventoryPopupLayer.h"

CCRect InventoryTableView::slotRect(CCNode* row, int position)
{
    const float a = imageWidthRatio("frame_quality_0.png", 0.95f, row);
    // The width left by the four places is shared by five gaps, the outer margins included. With a
    // = 0.2 the gap is 0.04, the centres run from 0.14 to 0.86, and the last place ends at 0.96.
    const float gap = (1 - kPerRow * a) / (kPerRow + 1);
    return CCRect(gap + a / 2 + static_cast<float>(position) * (a + gap), 0.5f, a, 0.95f);
}

InventoryTableView* InventoryTableView::create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                               CCNode* parent)
{
    return place(new InventoryTableView(), relativeRect, visibleRows, touchPriority, parent, kPerRow);
}

void InventoryTableView::createCellItems(CCTableViewCell* cell, CCArray* itemNodes)
{
    for (int i = 0; i < kPerRow; ++i) {
        itemNodes->addObject(MIMenuItemImage::create("bg_empty.png", "bg_empty.png", slotRect(cell, i), cell,
                                                     nullptr, nullptr));
    }
}

void InventoryTableView::fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray*)
{
    // A cell can be filled again for another row, so the old pictures go first, even when the
    // place ends up empty. The tag bases are 10 apart, so a position must stay below 10 to keep
    // the three kinds distinct.
    for (int tag : {kIconTag + position, kFrameTag + position, kAmountTag + position}) {
        while (CCNode* old = cell->getChildByTag(tag)) old->removeFromParentAndCleanup(true);
    }
    // Past the end of the list the place stays empty.
    if (item == nullptr) return;
    auto* data = static_cast<ItemData*>(item);
    const CCRect slot = slotRect(cell, position);
    MISprite::create(textOf(data->getItem()->getBgImage()), slot, cell, 1)->setTag(kIconTag + position);
    MISprite::create("frame_quality_0.png", slot, cell, 1)->setTag(kFrameTag + position);
    AmountSprite::create(data->getCount(), false, false, "char_map_white_frame",
                         CCRect(slot.origin.x, 0.1105f, 0.9f * slot.size.width, 0.19f), cell, 1)
        ->setTag(kAmountTag + position);
}

void InventoryTableView::onItemTouched(CCNode*, CCObject* item)
{
    auto* data = static_cast<ItemData*>(item);
    // The table keeps no pointer to its popup but climbs the parents to the nearest one; outside
    // such a popup the tap does nothing.
    for (CCNode* up = getParent(); up != nullptr; up = up->getParent()) {
        if (auto* popup = dynamic_cast<InventoryPopupLayer*>(up)) {
            popup->showItemDetail(data);
            return;
        }
    }
}

CCObject* InventoryTableView::findItem(int32_t itemId)
{
    CCArray* data = getData();
    // Compares item ids in list order and returns the first match. The entry still belongs to the
    // list, so a caller that outlives a reload must retain it.
    for (unsigned int i = 0; data != nullptr && i < data->count(); ++i) {
        auto* entry = static_cast<ItemData*>(data->objectAtIndex(i));
        if (entry->getItem()->getId() == itemId) return entry;
    }
    return nullptr;
}
