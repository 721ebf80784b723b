/*
 * Fills the hospital's rows with wounded troop kinds and opens the amount popup on touch. The list
 * items are HospitalParam entries that hold the chosen amount, while the wounded count is read
 * from the player at each fill. A slot's old nodes are removed by tag before new ones are made, so
 * refilling a cell does not pile them up.
 */
#include "screens/city/troops/HospitalTableView.h"

#include "core/CCString.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopData.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "protocol/troops/HospitalParam.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/city/troops/SelectWoundPopupLayer.h"
#include "screens/city/troops/TroopSlots.h"
#include "screens/common/TextOf.h"

namespace {

constexpr int kTagBase = 4501000;

}  // namespace

HospitalTableView* HospitalTableView::create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                             CCNode* parent)
{
    return place(new HospitalTableView(), relativeRect, visibleRows, touchPriority, parent,
                 TroopSlots::kPerRow);
}

void HospitalTableView::createCellItems(CCTableViewCell* cell, CCArray* itemNodes)
{
    TroopSlots::createItems(cell, itemNodes);
}

void HospitalTableView::fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray*)
{
    const int base = kTagBase + position;
    // Slot 3 has the portrait at 4501003, the mask at 4501023, the frame at 4501013, the wounded
    // count at 4501033 and the chosen amount at 4501043.
    const int tags[5] = {base, base + 20, base + 10, base + 30, base + 40};
    TroopSlots::removeTagged(cell, tags, 5);
    // The old nodes are already gone here, so a slot without an entry stays blank.
    if (item == nullptr) return;
    auto* entry = static_cast<HospitalParam*>(item);
    Troop* troop = entry->getTroop();
    const CCRect slot = TroopSlots::slotRect(cell, position);
    const auto add = [&](const char* image, int tag) {
        MISprite::create(image, slot, cell, 1)->setTag(tag);
    };
    const auto number = [&](int64_t value, float y, int tag) {
        CityScreen::label(formatAmount(value)->getCString(), 0.19f, CCRect(slot.origin.x, y, slot.size.width, 0.38f), cell, 1,
                          CityScreen::kWhite)
            ->setTag(tag);
    };
    add(textOf(troop->getImage()), base);
    add(entry->getAmount() != 0 ? "face_mask_2_line.png" : "face_mask.png", base + 20);
    // The list's kinds come from the player's troops, which keep every kind they once held.
    number(Player::sharedPlayer()->getTroopData(troop->getId())->getWoundedCount(), 0.2375f, base + 30);
    // The amount gets its own line above the wounded count. At 0 there is no label, and the
    // removal above has taken away an earlier one.
    if (entry->getAmount() > 0) number(entry->getAmount(), 0.475f, base + 40);
    add("frame_quality_0.png", base + 10);
}

void HospitalTableView::onItemTouched(CCNode*, CCObject* item)
{
    auto* entry = static_cast<HospitalParam*>(item);
    // While healing time remains, the amounts cannot be opened for editing from here.
    if (Player::sharedPlayer()->getHealRemainingTime() > 0) {
        CityScreen::toast("heal_is_not_cooldown");
        return;
    }
    // The popup receives the whole list besides the touched entry.
    MIMainLayer::getCurrentMainLayer()->showPopup(SelectWoundPopupLayer::create(getData(), entry));
}
