/*
 * Shows the army slots as a list and decides which buttons each row may offer. create() takes the
 * army and the slots, show() builds the frame, the table and the size line, and the table calls
 * back into showsUnlock() and showsReinforce() as it fills its rows. A click returns through the
 * table to unlock() or reinforce(), which open the next popup. A null army stands for the wonder's
 * garrison and changes both the buttons and the march kind.
 */
#include "screens/worldmap/ArmySlotPopupLayer.h"

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MIMainLayer.h"
#include "model/Player.h"
#include "model/army/TroopArmy.h"
#include "model/army/TroopArmySlot.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "screens/worldmap/ArmySlotOptionPopupLayer.h"
#include "screens/worldmap/ArmySlotTableView.h"
#include "screens/worldmap/AttackPreparePopupLayer.h"
#include "screens/worldmap/MarchScreenParts.h"

namespace {

int64_t currentPlayerId()
{
    return Player::sharedPlayer()->getPlayerId();
}

}  // namespace

ArmySlotPopupLayer::ArmySlotPopupLayer(TroopArmy* army, int32_t size, int32_t maxSize, CCArray* slots)
    : m_army(army), m_size(size), m_maxSize(maxSize), m_slots(slots)
{
    setTag(kTag);
    addImageResource("bg_slot_locked.png", false);
    addImageResource("bg_slot_unlocked.png", false);
}

ArmySlotPopupLayer::~ArmySlotPopupLayer() = default;

ArmySlotPopupLayer* ArmySlotPopupLayer::create(TroopArmy* army, int32_t size, int32_t maxSize, CCArray* slots)
{
    auto* popup = new ArmySlotPopupLayer(army, size, maxSize, slots);
    popup->autorelease();
    return popup;
}

bool ArmySlotPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    using namespace MarchScreen;
    const float w = 0.7f * getAspectScale();
    addPanel(this, "bg_popup_1.png", w, 0.9f);
    addCloseAndHelpButtons(w, 0.9f);
    addTitleBar(this, 0.8735f, "rally_queue", 0.036f);
    m_table = ArmySlotTableView::create(CCRect(0.5f, 0.482f, 0.9f * w, 0.675f), 3.7f, getTouchPriority(), this);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    m_table->setData(m_slots, 1);
    // The two numbers are the ones given to create(). updateByData() refreshes the rows but does
    // not rewrite this line.
    addLabel(safeFormat("%s:%d/%d", getString("size"), m_size, m_maxSize).c_str(), 0.036f,
             CCRect(0.5f, 0.1085f, 0.9f * w, 0.06f), this, 1, kGold);
    return true;
}

// Needs the table that show() builds, so it can run only after a successful show().
void ArmySlotPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    m_table->refreshVisibleCells();
}

bool ArmySlotPopupLayer::showsUnlock(TroopArmySlot* slot) const
{
    // An unlock names the rally army it belongs to: the wonder's garrison has none to name.
    return !slot->isUnlocked() && m_army != nullptr;
}

bool ArmySlotPopupLayer::showsReinforce(TroopArmySlot* slot) const
{
    // The rally's leader is in it already.
    PendingOrderTroopMarch* march = m_army != nullptr ? m_army->getMarch() : nullptr;
    if (march != nullptr && march->getOwner()->getPlayerId() == currentPlayerId()) return false;
    // The player's own slot offers the button even when it already holds troops. Another slot must
    // be unlocked and empty: with size 500 it gives false, with size 0 true.
    if (slot->getPlayerId() == currentPlayerId()) return true;
    return slot->isUnlocked() && slot->getSize() == 0;
}

void ArmySlotPopupLayer::unlock(TroopArmySlot* slot)
{
    // The index is the slot's place in m_slots, counted from zero: the third slot is passed on as
    // 2.
    const auto index = static_cast<int>(m_slots->indexOfObject(slot));
    MIMainLayer::getCurrentMainLayer()->showPopup(ArmySlotOptionPopupLayer::create(m_army, index, slot));
}

void ArmySlotPopupLayer::reinforce()
{
    using Kind = AttackPreparePopupLayer::Kind;
    showChildPopup(m_army != nullptr ? AttackPreparePopupLayer::create(Kind::kJoinRally, m_army, 0)
                                     : AttackPreparePopupLayer::create(Kind::kGarrisonWonder, nullptr, 0),
                   1);
}
