/*
 * Lists army units two to a row, each drawn by a troop cell obtained by name from the screen
 * factory. createCellItems makes both troop cells of a row in advance and tags them by slot;
 * fillCellItem later finds the one for its position and hands it the unit.
 */
#include "screens/city/war/ReinforcementUnitTableView.h"

#include "core/CCArray.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIMenuItemImage.h"
#include "model/army/TroopMarchUnit.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/TroopCell.h"
#include "screens/main/ScreenSeams.h"

ReinforcementUnitTableView* ReinforcementUnitTableView::create(const CCRect& relativeRect, float visibleRows,
                                                               int touchPriority, CCNode* parent)
{
    // The last argument is the number of items in a row; it has to agree with the two slots made
    // in createCellItems.
    return place(new ReinforcementUnitTableView(), relativeRect, visibleRows, touchPriority, parent, 2);
}

// Slot 0 is centred at 0.2475 and spans 0 to 0.495, slot 1 at 0.7525 and spans 0.505 to 1, which
// leaves a gap of 0.01.
CCRect ReinforcementUnitTableView::slotRect(int slot)
{
    return CCRect(0.2475f + 0.505f * static_cast<float>(slot), 0.5f, 0.495f, 0.95f);
}

void ReinforcementUnitTableView::createCellItems(CCTableViewCell* cell, CCArray* itemNodes)
{
    for (int i = 0; i < 2; ++i) {
        MIMenuItemImage* item = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", slotRect(i), cell, nullptr, nullptr);
        item->setZOrder(1);
        itemNodes->addObject(item);
        CCNode* sprite = ScreenSeams::createPiece(ScreenNames::kReconUnitSprite,
                                                  {slotRect(i), cell, getTouchPriority()}, 1, nullptr);
        // The slot's item is already in the list, so the positions stay right; fillCellItem finds
        // no troop cell here and skips it.
        if (sprite == nullptr) continue;
        sprite->setTag(kSpriteTag + i);
        // The cell's texts stand on the dark camp panel, not on a light row.
        if (auto* troops = dynamic_cast<TroopCell*>(sprite)) troops->setTextColor(CityScreen::kWhite);
    }
}

void ReinforcementUnitTableView::fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray*)
{
    if (auto* troops = dynamic_cast<TroopCell*>(cell->getChildByTag(kSpriteTag + position)))
        troops->setTroopEntry(dynamic_cast<TroopMarchUnit*>(item));
}
