/*
 * Lets the player unlock a rally slot for himself or for someone else and shows what it costs.
 * Both buttons lead to sendUnlock(), which differs only in the flag it sends. The popup stays open
 * until the reply: success refreshes the screens and closes it, a failure leaves it open, with a
 * message for the known errors. The reply is passed on in both cases.
 */
#include "screens/worldmap/ArmySlotOptionPopupLayer.h"

#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/CostSprite.h"
#include "model/army/TroopArmy.h"
#include "model/army/TroopArmySlot.h"
#include "protocol/alliance/ProtocolAllianceUnlockRallySlot.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ScreenActions.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/worldmap/MarchScreenParts.h"

namespace {

// An error code of the unlock reply, answered below with a toast of its own.
constexpr int32_t kLeaderSlot = 20006;

}  // namespace

ArmySlotOptionPopupLayer::ArmySlotOptionPopupLayer(TroopArmy* army, int32_t slotIndex, TroopArmySlot* slot)
    : m_army(army), m_slotIndex(slotIndex), m_slot(slot)
{
    setTag(kTag);
    setAnimationStyle(kScalePop);
    // show() measures this picture to size the buttons, so it is asked for before the popup is
    // shown.
    addImageResource("bg_button_3.png", false);
}

ArmySlotOptionPopupLayer::~ArmySlotOptionPopupLayer() = default;

ArmySlotOptionPopupLayer* ArmySlotOptionPopupLayer::create(TroopArmy* army, int32_t slotIndex, TroopArmySlot* slot)
{
    auto* popup = new ArmySlotOptionPopupLayer(army, slotIndex, slot);
    popup->autorelease();
    return popup;
}

bool ArmySlotOptionPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    using namespace MarchScreen;
    const float w = 0.4f * getAspectScale();
    addPanel(this, "bg_popup_2.png", w, 0.5f);
    addCloseButton(w, 0.5f);
    addLabel(getString("unlock_slot"), 0.045f, CCRect(0.5f, 0.69f, 0.9f * w, 0.07f), this, 1, kGold);
    const float bh = 0.096f;
    // The width follows from the picture's proportions at height bh, so the buttons are not
    // stretched.
    const float bw = imageWidthRatio("bg_button_3.png", bh, this);
    addButton("bg_button_3.png", "for_self", CCRect(0.5f, 0.58f, bw, bh), getTouchPriority(), this, this,
              menu_selector(ArmySlotOptionPopupLayer::onForSelfClicked));
    addButton("bg_button_3.png", "for_other", CCRect(0.5f, 0.46f, bw, bh), getTouchPriority(), this, this,
              menu_selector(ArmySlotOptionPopupLayer::onForOtherClicked));
    // The cost line may fail to be made; the popup then works without it.
    if (CostSprite* cost =
            CostSprite::create(kUnlockItem, 1, 1, 0, CCRect(0.5f, 0.34f, 0.8f * w, 0.07f), getTouchPriority(), this))
        cost->setTextColor(kWhite);
    return true;
}

void ArmySlotOptionPopupLayer::onForSelfClicked(CCObject*)
{
    // The flag is 1 for the player himself and 0 for someone else.
    sendUnlock(1);
}

void ArmySlotOptionPopupLayer::onForOtherClicked(CCObject*)
{
    sendUnlock(0);
}

void ArmySlotOptionPopupLayer::sendUnlock(int32_t forSelf)
{
    // Without an army there is no rally to name in the request.
    if (m_army == nullptr || m_slot == nullptr) return;
    ScreenActions::send(new ProtocolAllianceUnlockRallySlot(m_army, m_slotIndex, m_slot, forSelf));
}

bool ArmySlotOptionPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    // A reply the base has dealt with ends there and does not reach the unlock handling.
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    if (protocol->getCode() != ProtocolAllianceUnlockRallySlot::kCode) return false;
    if (protocol->getResult() == 0) {
        // The screens are refreshed before the popup closes, so the unlocked slot can show once it
        // is gone.
        ScreenActions::refreshAll();
        onCloseButtonClicked();
        return false;
    }
    // None of these cases closes the popup, so the player can still try the other button.
    switch (protocol->getErrorCode()) {
        case ErrorCode::kMissing: ScreenActions::toast("no_longer_in_alliance"); break;
        case ErrorCode::kNotNow: ScreenActions::toast("rally_already_end_title"); break;
        case ErrorCode::kAlreadyDone: ScreenActions::toast("army_slot_already_unlocked"); break;
        case kLeaderSlot: ScreenActions::toast("army_slot_cannot_unlock_for_leader"); break;
        case ErrorCode::kAlreadyUnderway: ScreenActions::toast("army_slot_exist_for_player"); break;
        // Prompts for the same item that the cost line in show() names.
        case ErrorCode::kNotEnough: BrennmarMainLayer::showNotEnoughPrompt(kUnlockItem); break;
        // Other errors pass without a message.
        default: break;
    }
    return false;
}
