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
        MIMenuItemImage* item =
            MIMenuItemImage::create("bg_empty.png", "bg_empty.png", slotRect(cell, i), cell, nullptr, nullptr);
        if (item != nullptr) itemNodes->addObject(item);
    }
}

void InventoryTableView::fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray*)
{
    for (int tag : {kIconTag + position, kFrameTag + position, kAmountTag + position}) {
        while (CCNode* old = cell->getChildByTag(tag)) old->removeFromParentAndCleanup(true);
    }
    auto* data = dynamic_cast<ItemData*>(item);
    // An item the table does not know shows an empty place.
    if (data == nullptr || data->getItem() == nullptr) return;
    const CCRect slot = slotRect(cell, position);
    if (MISprite* icon = MISprite::create(textOf(data->getItem()->getBgImage()), slot, cell, 1)) icon->setTag(kIconTag + position);
    if (MISprite* frame = MISprite::create("frame_quality_0.png", slot, cell, 1)) frame->setTag(kFrameTag + position);
    AmountSprite* amount = AmountSprite::create(data->getCount(), false, false, "char_map_white_frame",
                                                CCRect(slot.origin.x, 0.1105f, 0.9f * slot.size.width, 0.19f), cell, 1);
    if (amount != nullptr) amount->setTag(kAmountTag + position);
}

void InventoryTableView::onItemTouched(CCNode*, CCObject* item)
{
    auto* data = dynamic_cast<ItemData*>(item);
    if (data == nullptr || data->getItem() == nullptr) return;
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
    for (unsigned int i = 0; data != nullptr && i < data->count(); ++i) {
        auto* entry = dynamic_cast<ItemData*>(data->objectAtIndex(i));
        if (entry != nullptr && entry->getItem() != nullptr && entry->getItem()->getId() == itemId) return entry;
    }
    return nullptr;
}
