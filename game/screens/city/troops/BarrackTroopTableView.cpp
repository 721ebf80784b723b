/*
 * Fills the rows of a table with troop kinds and reacts to touches on them. Each slot's nodes
 * carry tags derived from the slot position, which lets a refill find and remove the old ones.
 * Both filling and touching ask the player anew whether the kind is unlocked. Subclasses change
 * the tag base, training mode and prompt tag through virtual methods and reuse the rest.
 */
#include "screens/city/troops/BarrackTroopTableView.h"

#include "core/CCString.h"
#include "data/troops/Troop.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIPopupLayer.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/city/troops/TroopSlots.h"
#include "screens/city/troops/TroopTrainPopupLayer.h"

BarrackTroopTableView* BarrackTroopTableView::create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                                     CCNode* parent)
{
    return place(new BarrackTroopTableView(), relativeRect, visibleRows, touchPriority, parent,
                 TroopSlots::kPerRow);
}

void BarrackTroopTableView::createCellItems(CCTableViewCell* cell, CCArray* itemNodes)
{
    TroopSlots::createItems(cell, itemNodes);
}

void BarrackTroopTableView::fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray*)
{
    // Slot 2 uses base + 2 for the portrait, then + 22, + 12 and + 32. The steps of 10 keep the
    // groups apart as long as a row has at most ten slots.
    const int base = tagBase() + position;
    const int tags[4] = {base, base + 20, base + 10, base + 30};
    // Must come before the null check, so that a slot which no longer has an item is emptied too.
    TroopSlots::removeTagged(cell, tags, 4);
    auto* troop = dynamic_cast<Troop*>(item);
    Player* player = Player::sharedPlayer();
    if (troop == nullptr) return;
    const CCRect slot = TroopSlots::slotRect(cell, position);
    const auto add = [&](const char* image, int tag) {
        if (MISprite* sprite = MISprite::create(image, slot, cell, 1)) sprite->setTag(tag);
    };
    add(troop->getImage() != nullptr ? troop->getImage()->getCString() : "", base);
    if (troop->isUnlocked(*player)) {
        add("face_mask.png", base + 20);
        CityScreen::label(formatAmount(troop->getPlayerTroopCount(*player))->getCString(), 0.19f,
                          CCRect(slot.origin.x, 0.2375f, slot.size.width, 0.38f), cell, 1, CityScreen::kWhite)
            ->setTag(base + 30);
    } else {
        add("face_mask_full.png", base + 20);
    }
    add("frame_quality_0.png", base + 10);
}

void BarrackTroopTableView::onItemTouched(CCNode*, CCObject* item)
{
    auto* troop = dynamic_cast<Troop*>(item);
    Player* player = Player::sharedPlayer();
    if (troop == nullptr) return;
    if (!troop->isUnlocked(*player)) {
        CityScreen::confirm("troop_is_locked", lockedPromptTag());
        return;
    }
    // The training popup opens as a child of the popup that holds this table; without such a popup
    // nothing is shown.
    MIPopupLayer* popup = TroopSlots::popupOf(this);
    TroopTrainPopupLayer* train = TroopTrainPopupLayer::create(trainMode(), troop);
    if (popup != nullptr && train != nullptr) popup->showChildPopup(train, 2);
}
