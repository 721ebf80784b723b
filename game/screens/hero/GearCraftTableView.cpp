/*
 * Shows gear crafts in rows of four and passes a touched one on to the forge popup that contains
 * the list. createCellItems lays down the blank touch items of a row, and fillCellItem draws a
 * craft's pictures over them as separate children of the cell. Those pictures are found again only
 * by tag, a base value plus the position in the row, so the tag bases must lie at least kPerRow
 * apart.
 */
#include "screens/hero/GearCraftTableView.h"

#include "core/CCArray.h"
#include "data/gear/GearCraft.h"
#include "data/gear/GearCraftData.h"
#include "framework/ui/AmountSprite.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenTags.h"
#include "screens/common/TextOf.h"
#include "screens/hero/GearForgePopupLayer.h"
#include "screens/hero/InventoryTableView.h"

GearCraftTableView* GearCraftTableView::create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                               CCNode* parent)
{
    return place(new GearCraftTableView(), relativeRect, visibleRows, touchPriority, parent, kPerRow);
}

void GearCraftTableView::createCellItems(CCTableViewCell* cell, CCArray* itemNodes)
{
    for (int i = 0; i < kPerRow; ++i) {
        itemNodes->addObject(MIMenuItemImage::create(
            "bg_empty.png", "bg_empty.png", InventoryTableView::slotRect(cell, i), cell, nullptr, nullptr));
    }
}

void GearCraftTableView::fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray*)
{
    // Whatever an earlier fill left at this position is cleared first, before the early return
    // below, so that a cell filled again with nothing does not keep the old craft. The loop
    // repeats for each tag until no child carries it.
    for (int tag : {ScreenTag::kGearCraftIcon + position, ScreenTag::kGearCraftShortMask + position,
                    ScreenTag::kGearCraftFrame + position, ScreenTag::kGearCraftAmount + position}) {
        while (CCNode* old = cell->getChildByTag(tag)) old->removeFromParentAndCleanup(true);
    }
    // Past the end of the list the place stays empty, and so does a craft the data lacks (the
    // server's list may name one).
    auto* data = static_cast<GearCraftData*>(item);
    GearCraft* craft = data != nullptr ? data->getGearCraft() : nullptr;
    if (craft == nullptr) return;
    const CCRect slot = InventoryTableView::slotRect(cell, position);
    auto tagged = [](CCNode* node, int tag) { node->setTag(tag); };
    tagged(MISprite::create(textOf(craft->getImage()), slot, cell, 1), ScreenTag::kGearCraftIcon + position);
    // The mask is created after the icon and before the frame, so it darkens the icon alone. With
    // a cost of 10, a count of 9 is masked and a count of 10 is not.
    if (data->getCount() < craft->getForgeGearCraftCost())
        tagged(MISprite::create("face_mask_full.png", slot, cell, 1), ScreenTag::kGearCraftShortMask + position);
    tagged(MISprite::create("frame_quality_0.png", slot, cell, 1), ScreenTag::kGearCraftFrame + position);
    tagged(AmountSprite::create(data->getCount(), true, false, "char_map_white_frame",
                                CCRect(slot.origin.x, 0.1105f, 0.9f * slot.size.width, 0.19f), cell, 2),
           ScreenTag::kGearCraftAmount + position);
}

void GearCraftTableView::onItemTouched(CCNode*, CCObject* item)
{
    // A craft the data lacks shows nothing and opens nothing.
    auto* data = static_cast<GearCraftData*>(item);
    if (data->getGearCraft() == nullptr) return;
    // The list holds no pointer to its popup; it climbs the parents until it meets a
    // GearForgePopupLayer. Placed under anything else, a touch does nothing.
    for (CCNode* up = getParent(); up != nullptr; up = up->getParent()) {
        if (auto* forge = dynamic_cast<GearForgePopupLayer*>(up)) {
            forge->showCraftDetail(data);
            return;
        }
    }
}
