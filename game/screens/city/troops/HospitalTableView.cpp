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
    const int tags[5] = {base, base + 20, base + 10, base + 30, base + 40};
    TroopSlots::removeTagged(cell, tags, 5);
    auto* entry = dynamic_cast<HospitalParam*>(item);
    Troop* troop = entry != nullptr ? entry->getTroop() : nullptr;
    Player* player = Player::sharedPlayer();
    if (troop == nullptr) return;
    const CCRect slot = TroopSlots::slotRect(cell, position);
    const auto add = [&](const char* image, int tag) {
        if (MISprite* sprite = MISprite::create(image, slot, cell, 1)) sprite->setTag(tag);
    };
    const auto number = [&](int64_t value, float y, int tag) {
        CCString* text = formatAmount(value);
        MILabelTTF* label = CityScreen::label(text != nullptr ? text->getCString() : "", 0.19f,
                                              CCRect(slot.origin.x, y, slot.size.width, 0.38f), cell, 1, CityScreen::kWhite);
        if (label != nullptr) label->setTag(tag);
    };
    add(troop->getImage() != nullptr ? troop->getImage()->getCString() : "", base);
    add(entry->getAmount() != 0 ? "face_mask_2_line.png" : "face_mask.png", base + 20);
    TroopData* data = player->getTroopData(troop->getId());
    number(data != nullptr ? data->getWoundedCount() : 0, 0.2375f, base + 30);
    if (entry->getAmount() > 0) number(entry->getAmount(), 0.475f, base + 40);
    add("frame_quality_0.png", base + 10);
}

void HospitalTableView::onItemTouched(CCNode*, CCObject* item)
{
    auto* entry = dynamic_cast<HospitalParam*>(item);
    Player* player = Player::sharedPlayer();
    if (entry == nullptr) return;
    if (player->getHealRemainingTime() > 0) {
        CityScreen::toast("heal_is_not_cooldown");
        return;
    }
    SelectWoundPopupLayer* popup = SelectWoundPopupLayer::create(getData(), entry);
    if (popup != nullptr) MIMainLayer::getCurrentMainLayer()->showPopup(popup);
}
