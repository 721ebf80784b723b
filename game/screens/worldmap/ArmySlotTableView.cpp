/*
 * Draws one row per army slot and passes the clicks on to the popup. createCellItems() builds the
 * fixed parts of a cell once, and fillCell() puts a slot's icon, name, size and buttons into it,
 * finding the parts again by their tags. The popup holds the rules for the buttons, so this table
 * only asks it and never decides itself.
 */
#include "screens/worldmap/ArmySlotTableView.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "model/army/TroopArmySlot.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/TextOf.h"
#include "screens/worldmap/ArmySlotPopupLayer.h"
#include "screens/worldmap/MarchScreenParts.h"

ArmySlotTableView* ArmySlotTableView::create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                             ArmySlotPopupLayer* popup)
{
    return place(new ArmySlotTableView(popup), relativeRect, visibleRows, touchPriority, popup);
}

void ArmySlotTableView::createCellItems(CCTableViewCell* cell, CCArray*)
{
    m_iconRect = MarchScreen::addRowFrame(cell, kNameTag, kSizeTag);
    const float b = imageWidthRatio("bg_button_7.png", 0.5175f, cell);
    // The rect is given by its centre, so the right edge stays at 0.975 for any width: with b =
    // 0.2 the centre is 0.875 and the button spans 0.775 to 0.975. Both buttons take this one
    // place, and fillCell() settles for each slot whether they show.
    const CCRect button(0.975f - b / 2, 0.5f, b, 0.5175f);
    MarchScreen::addRowButton(this, cell, "unlock", button, kUnlockTag, menu_selector(ArmySlotTableView::onUnlockClicked));
    MarchScreen::addRowButton(this, cell, "reinforce", button, kReinforceTag,
                              menu_selector(ArmySlotTableView::onReinforceClicked));
}

void ArmySlotTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    auto* slot = static_cast<TroopArmySlot*>(item);
    MarchScreen::replaceIcon(cell, slot->isUnlocked() ? "bg_slot_unlocked.png" : "bg_slot_locked.png", m_iconRect,
                             kIconTag);
    MarchScreen::setCellText(cell, kNameTag, textOf(slot->getDisplayName()));
    MarchScreen::setCellText(cell, kSizeTag, safeFormat("%s:%d", getString("size"), slot->getSize()));
    MarchScreen::showRowButton(cell, kUnlockTag, m_popup->showsUnlock(slot), slot);
    MarchScreen::showRowButton(cell, kReinforceTag, m_popup->showsReinforce(slot), slot);
}

void ArmySlotTableView::onUnlockClicked(CCObject* sender)
{
    // The slot is the object that fillCell() attached to the button through showRowButton().
    m_popup->unlock(static_cast<TroopArmySlot*>(MarchScreen::rowObjectOf(sender)));
}

void ArmySlotTableView::onReinforceClicked(CCObject*)
{
    m_popup->reinforce();
}
