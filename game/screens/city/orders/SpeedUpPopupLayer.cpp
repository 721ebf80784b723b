/*
 * Shows the time left of one pending order and sends a speed-up for it when an item is chosen.
 * show() settles the shop group from the order's kind and phase, and that group then decides both
 * which items are listed and which times updateBySecond() reads. A choice in the list comes back
 * through handleMessageResult() and goes out as a protocol, whose reply reaches
 * handleNetworkResult().
 */
#include "screens/city/orders/SpeedUpPopupLayer.h"

#include "data/StringResCache.h"
#include "data/items/ShopItem.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/orders/PendingOrder.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "protocol/orders/ProtocolPendingOrderSpeedUp.h"
#include "screens/city/buildings/MyCityPopupLayer.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"

using ScreenActions::refreshAll;

namespace {

constexpr int kOkButton = 1001;
// Only a march order of this type picks its group by phase; others count as plain timed orders.
constexpr int32_t kMarchOrder = 3;
constexpr int32_t kGold = 800000;

}  // namespace

SpeedUpPopupLayer::SpeedUpPopupLayer(PendingOrder* order) : m_order(order)
{
    // The popup keeps its own reference, so the order stays alive even if it is dropped elsewhere
    // meanwhile. order must not be null, as it is used here unchecked.
    m_order->retain();
    setAnimationStyle(kScalePop);
    setTag(kTag);
}

SpeedUpPopupLayer::~SpeedUpPopupLayer()
{
    m_order->release();
    // These are null when show() was refused or the shop gave no list, hence the checks; the order
    // is held from the constructor on.
    if (m_progressBackground != nullptr) m_progressBackground->release();
    if (m_progress != nullptr) m_progress->release();
    if (m_timeLabel != nullptr) m_timeLabel->release();
    if (m_itemList != nullptr) m_itemList->release();
}

SpeedUpPopupLayer* SpeedUpPopupLayer::create(PendingOrder* order)
{
    auto* popup = new SpeedUpPopupLayer(order);
    popup->autorelease();
    return popup;
}

bool SpeedUpPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float s = 0.9f * getAspectScale();
    MIScale9Sprite::create("bg_popup_1.png", CCRect(0.5f, 0.5f, s, 0.9f), CCRect(25, 25, 26, 15), this, 1);
    addCloseButton(s, 0.9f);

    // Phase 1 gives group 22 and phase 4 group 23; another phase leaves -1. The phase is not read
    // again later.
    if (auto* march = dynamic_cast<PendingOrderTroopMarch*>(m_order); march != nullptr && march->getType() == kMarchOrder) {
        const int32_t phase = march->getPhase();
        if (phase == 1) m_shopGroupType = kMoveGroup;
        if (phase == 4) m_shopGroupType = kReturnGroup;
    } else {
        m_shopGroupType = kTimeGroup;
    }
    // The group's items for use at once, at this popup's touch priority: none for a group
    // shop.xml lacks (it comes from the update server), nor for a march that neither moves
    // out nor returns.
    if (CCNode* list = ScreenSeams::createPiece(ScreenNames::kPurchaseItemListLayer,
                                                {CCRect(0.5f, 0.5f, s, 0.9f), this, getTouchPriority()},
                                                m_shopGroupType)) {
        list->retain();
        m_itemList = list;
    }

    const float d = 0.3f * s;
    // Centre of the bar, chosen so that its right end lies 0.05 * s inside the panel. With s = 0.8
    // the width d is 0.24 and x is 0.74; the bar ends at 0.86, the panel at 0.9.
    const float x = 0.5f + s / 2 - 0.05f * s - d / 2;
    const CCRect bar(x, 0.861f, d, 0.08f);
    m_progressBackground = MIProgressTimerEx::create("bar_bg_3.png", bar, this, 1);
    m_progressBackground->retain();
    m_progressBackground->setPercentage(100);
    m_progress = MIProgressTimerEx::create("bar_purple.png", bar, this, 1);
    m_progress->retain();
    m_timeLabel = MILabelTTF::createWithNumber(0, 0.032f, bar, this, 0, 1, 1, 1);
    m_timeLabel->retain();
    const char* remain = getString("remain");
    const float e = textWidthRatio(remain, 0.04f, 0.08f, this);
    MILabelTTF* label = MILabelTTF::create(remain, 0.04f, CCRect(x - d / 2 - e / 2, 0.861f, e, 0.08f), this, 1, 1, 1);
    label->setColor(ccColor3B{255, 255, 255});
    // Fills the bar and the clock at once instead of leaving them at their start values until the
    // next second; it needs both pieces made above.
    updateBySecond();
    return true;
}

void SpeedUpPopupLayer::updateBySecond()
{
    BrennmarPopupLayer::updateBySecond();
    // The whole order's times are the default and serve orders that are no march as well as a
    // march in group 10 or -1; groups 22 and 23 replace them with the times of that leg alone.
    int64_t remaining = m_order->getRemainingTime();
    int64_t elapsed = m_order->getElapsedTime();
    int64_t duration = m_order->getDuration();
    auto* march = dynamic_cast<PendingOrderTroopMarch*>(m_order);
    if (march != nullptr && m_shopGroupType == kReturnGroup) {
        remaining = march->getReturnRemainingTime();
        elapsed = march->getReturnElapsedTime();
        duration = march->getReturnDuration();
    } else if (march != nullptr && m_shopGroupType == kMoveGroup) {
        remaining = march->getMoveRemainingTime();
        elapsed = march->getMoveElapsedTime();
        duration = march->getMoveDuration();
    }
    m_progress->setPercentage(static_cast<float>(MyCityPopupLayer::wholePercent(elapsed, duration)));
    m_timeLabel->setString(MyCityPopupLayer::clockText(remaining).c_str());
}

bool SpeedUpPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (messageTag != kUseItemTag) return false;
    // Another button sends nothing, but true is still returned because the message was meant for
    // this popup. userData is cast unchecked, so whoever sends this tag must pass a ShopItem.
    if (buttonTag == kOkButton)
        MI::sharedMI()->sendProtocol(new ProtocolPendingOrderSpeedUp(m_order, static_cast<ShopItem*>(userData)), true);
    return true;
}

bool SpeedUpPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    if (replyOf<ProtocolPendingOrderSpeedUp>(protocol) == nullptr) return false;
    if (protocol->getResult() == 0) {
        // The order's new end time is already stored; the popup stays and the next second shows it.
        refreshAll();
        return true;
    }
    switch (protocol->getErrorCode()) {
        case ErrorCode::kNotEnough:
            refreshAll();
            BrennmarMainLayer::showNotEnoughPrompt(kGold);
            break;
        case ErrorCode::kAlreadyDone:
            refreshAll();
            ToastSprite::showToast(getString("speed_up_already_end"));
            break;
        case ErrorCode::kNotNow:
            refreshAll();
            ToastSprite::showToast(getString("speed_up_cannot_apply"));
            break;
        default:
            // A code not listed above is claimed too, but brings neither a refresh nor a message
            // here.
            break;
    }
    return true;
}
