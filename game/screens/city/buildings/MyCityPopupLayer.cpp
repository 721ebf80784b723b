/*
 * Runs the title and order bar of a building popup around one piece of shared state, the held
 * order. show picks up a running order, level-up replies set it, and cancel replies or completion
 * pushes clear it. updateByData then derives every widget's visibility from that order, while
 * updateBySecond keeps the clock and two buttons current. The click handlers send requests or open
 * child popups and leave the held order alone; the change comes when the server answers.
 */
#include "screens/city/buildings/MyCityPopupLayer.h"

#include <limits>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/city/Building.h"
#include "data/city/BuildingCache.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "model/orders/PendingOrderBuilding.h"
#include "protocol/city/ProtocolBuildingLevelUp.h"
#include "protocol/orders/ProtocolPendingOrderCancel.h"
#include "protocol/orders/ProtocolPendingOrderForHelp.h"
#include "protocol/orders/ProtocolPendingOrderSpeedUp.h"
#include "protocol/push/ProtocolNotifyOrderComplete.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

using ScreenActions::toast;

namespace {

constexpr int kOkButton = 1001;

// Every building popup lays out the whole bar in its show, before its first refresh.
void setShown(CCNode* node, bool shown)
{
    node->setVisible(shown);
}

// The building id of a build order; -1 for other orders and for buildings the data lacks.
int32_t buildingOf(PendingOrder* order)
{
    auto* building = dynamic_cast<PendingOrderBuilding*>(order);
    Building* subject = building != nullptr ? building->getSubject() : nullptr;
    return subject != nullptr ? subject->getId() : -1;
}

}  // namespace

MyCityPopupLayer::MyCityPopupLayer() = default;

MyCityPopupLayer::~MyCityPopupLayer() = default;

bool MyCityPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    // Taken before the subclass builds its widgets, so its first updateByData already knows
    // whether the bar is idle or busy.
    holdOrder(Player::sharedPlayer()->getBuildingOrder(0, m_buildingId));
    return true;
}

void MyCityPopupLayer::setOrderBar(CCNode* upgrade, CCNode* accelerate, CCNode* free, CCNode* askHelp,
                                   CCNode* cancel, MIProgressTimerEx* progressBackground, MIProgressTimerEx* progress,
                                   MILabelTTF* timeLabel)
{
    m_upgradeButton = upgrade;
    m_accelerateButton = accelerate;
    m_freeButton = free;
    m_askHelpButton = askHelp;
    m_cancelButton = cancel;
    m_progressBackground = progressBackground;
    m_progress = progress;
    m_timeLabel = timeLabel;
}

void MyCityPopupLayer::addOrderBar(float panelWidth, float innerShare, float y, float buttonHeight)
{
    const float wb = imageWidthRatio("bg_button_7.png", buttonHeight, this);
    const float wc = imageWidthRatio("button_close.png", buttonHeight, this);
    // Positions are centres. With panelWidth 0.8, innerShare 0.85 and wb 0.2, x0 is 0.5 - 0.34 +
    // 0.1 = 0.26, so a button ends at 0.36. The bar is 0.36 wide and centred at 0.26 + 0.11 + 0.18
    // = 0.55, so it starts at 0.37, a gap of 0.05 of a button's width.
    const float x0 = 0.5f - innerShare * panelWidth / 2 + wb / 2;
    // All four buttons share this rectangle, so the visibility set in updateByData and
    // updateBySecond decides what the player sees there.
    const CCRect buttonRect(x0, y, wb, buttonHeight);
    const int priority = getTouchPriority();
    auto button = [&](const char* key, SEL_MenuHandler action) {
        ButtonLabelTTF* made =
            ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString(key), buttonRect, priority, this,
                                   this, action);
        made->setTextColor(ccColor3B{255, 255, 255});
        return made;
    };
    ButtonLabelTTF* upgrade = button("upgrade", menu_selector(MyCityPopupLayer::onUpgradeClicked));
    ButtonLabelTTF* accelerate = button("accelerate", menu_selector(MyCityPopupLayer::onAccelerateClicked));
    ButtonLabelTTF* free = button("free", menu_selector(MyCityPopupLayer::onFreeClicked));
    ButtonLabelTTF* askHelp = button("ask_for_help", menu_selector(MyCityPopupLayer::onAskHelpClicked));
    const float barWidth = 0.45f * panelWidth;
    const float x1 = x0 + 0.55f * wb + barWidth / 2;
    // The bar and its time are 0.8 and 0.4 of the buttons' height in every building's layout.
    const CCRect barRect(x1, y, barWidth, 0.8f * buttonHeight);
    MIProgressTimerEx* background = MIProgressTimerEx::create("bar_bg_3.png", barRect, this, 1);
    // The background stays full; showOrderProgress moves the purple bar alone.
    background->setPercentage(100);
    MIProgressTimerEx* progress = MIProgressTimerEx::create("bar_purple.png", barRect, this, 1);
    // The 50 here and the 5000 below are starting figures: showOrderProgress overwrites them when
    // an order is held, and updateByData hides both widgets when none is.
    progress->setPercentage(50);
    MILabelTTF* time = MILabelTTF::createWithNumber(5000, 0.4f * buttonHeight, barRect, this, 0, 1, 1, 1);
    ButtonLabelTTF* cancel =
        ButtonLabelTTF::create("button_close.png", "button_close.png", "", CCRect(x1 + barWidth / 2 + 0.05f * wb, y, wc, buttonHeight),
                               priority, this, this, menu_selector(MyCityPopupLayer::onCancelClicked));
    setOrderBar(upgrade, accelerate, free, askHelp, cancel, background, progress, time);
}

void MyCityPopupLayer::holdOrder(PendingOrder* order)
{
    // Null means idle. The click handlers test the field again at each touch, since an order can
    // end while the popup is open.
    m_heldOrder = order;
}

int64_t MyCityPopupLayer::wholePercent(int64_t elapsed, int64_t duration)
{
    // Tested first, so a zero duration never reaches the division below.
    if (duration <= 0 || elapsed >= duration) return 100;
    if (elapsed <= 0) return 0;
    // 1500 of 4000 gives 150000 / 4000 = 37, the fraction dropped; the guard keeps elapsed * 100
    // within int64_t.
    if (elapsed <= std::numeric_limits<int64_t>::max() / 100) return elapsed * 100 / duration;
    // Beyond that the product would overflow; the share is below 100 either way.
    return static_cast<int64_t>(static_cast<long double>(elapsed) * 100 / static_cast<long double>(duration));
}

std::string MyCityPopupLayer::clockText(int64_t millis)
{
    return formatNumberText(millis, 0, 0, 0);
}

Building* MyCityPopupLayer::building() const
{
    // A building popup opens only for a building the player has built, which the player's data
    // holds only with its record.
    return BuildingCache::sharedBuildingCache()->getBuilding(m_buildingId);
}

void MyCityPopupLayer::refreshAll()
{
    MIMainLayer::getCurrentMainLayer()->updateByData();
}

void MyCityPopupLayer::showOrderProgress()
{
    if (m_heldOrder == nullptr) return;
    m_progress->setPercentage(static_cast<float>(wholePercent(m_heldOrder->getElapsedTime(), m_heldOrder->getDuration())));
    m_timeLabel->setString(clockText(m_heldOrder->getRemainingTime()).c_str());
}

void MyCityPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    Player* player = Player::sharedPlayer();
    setTitle(safeFormat("%s Lv%d", building()->getName()->getCString(), player->getBuildingLevel(m_buildingId)).c_str());
    const bool busy = m_heldOrder != nullptr;
    // Upgrade is the reverse of busy, so starting an order swaps it for the order's own buttons.
    // The busy test before each && keeps a null order from being asked.
    setShown(m_upgradeButton, !busy);
    setShown(m_accelerateButton, busy && m_heldOrder->cannotAskForHelp());
    setShown(m_freeButton, busy && m_heldOrder->canFinishFree());
    setShown(m_askHelpButton, busy && m_heldOrder->canAskForHelp());
    for (CCNode* node : {static_cast<CCNode*>(m_cancelButton), static_cast<CCNode*>(m_progressBackground),
                         static_cast<CCNode*>(m_progress), static_cast<CCNode*>(m_timeLabel)})
        setShown(node, busy);
    showOrderProgress();
}

void MyCityPopupLayer::updateBySecond()
{
    BrennmarPopupLayer::updateBySecond();
    // Idle has nothing that ticks. Upgrade, cancel and the bar's visibility depend on busy alone,
    // so they wait for updateByData.
    if (m_heldOrder == nullptr) return;
    // Accelerate keeps what the last refresh gave it.
    setShown(m_askHelpButton, m_heldOrder->canAskForHelp());
    setShown(m_freeButton, m_heldOrder->canFinishFree());
    showOrderProgress();
}

void MyCityPopupLayer::onUpgradeClicked(CCObject*)
{
    Player* player = Player::sharedPlayer();
    const auto levels = static_cast<int32_t>(building()->getLevels()->count());
    // The number of level records is the top level: with 20 records, level 19 may go on and level
    // 20 gets the toast.
    if (player->getBuildingLevel(m_buildingId) >= levels) {
        toast("building_level_reach_max");
        return;
    }
    // This popup steps aside and comes back when the level-up popup leaves.
    if (MIPopupLayer* popup = ScreenSeams::createPopup(ScreenNames::kBuildingLevelUpPopupLayer, m_buildingId))
        showChildPopup(popup, 2);
}

void MyCityPopupLayer::onAccelerateClicked(CCObject*)
{
    if (m_heldOrder == nullptr) return;
    if (MIPopupLayer* popup =
            ScreenSeams::createPopup(ScreenNames::kSpeedUpPopupLayer, m_buildingId, m_heldOrder))
        showChildPopup(popup, 0);
}

void MyCityPopupLayer::onFreeClicked(CCObject*)
{
    if (m_heldOrder == nullptr) return;
    // A free finish is a speed-up request with a null second argument; its answer arrives in the
    // ProtocolPendingOrderSpeedUp branch of handleNetworkResult.
    MI::sharedMI()->sendProtocol(new ProtocolPendingOrderSpeedUp(m_heldOrder, nullptr), true);
}

void MyCityPopupLayer::onAskHelpClicked(CCObject*)
{
    if (m_heldOrder == nullptr) return;
    MI::sharedMI()->sendProtocol(new ProtocolPendingOrderForHelp(m_heldOrder), true);
}

void MyCityPopupLayer::onCancelClicked(CCObject*)
{
    // Nothing is sent yet. The prompt's answer comes back to handleMessageResult under this tag,
    // and the request goes out there.
    MI::sharedMI()->showMessageBox(getString("pending_order_cancel_prompt"), 1, 0, nullptr, kCancelPromptTag);
}

bool MyCityPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (messageTag != kCancelPromptTag) return false;
    // The order may have finished while the prompt was open, and handleNotify then cleared it, so
    // a late yes sends nothing.
    if (buttonTag == kOkButton && m_heldOrder != nullptr)
        MI::sharedMI()->sendProtocol(new ProtocolPendingOrderCancel(m_heldOrder), true);
    // The prompt counts as answered whichever button was pressed.
    return true;
}

bool MyCityPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool success = protocol->getResult() == 0;
    if (auto* levelUp = replyOf<ProtocolBuildingLevelUp>(protocol)) {
        // A reply about another building must not take over this bar.
        if (success && levelUp->getOrder() != nullptr && buildingOf(levelUp->getOrder()) == m_buildingId) {
            holdOrder(levelUp->getOrder());
            refreshAll();
        }
        // Reported as unhandled even when it was used here; the cancel and speed-up branches do
        // the same.
        return false;
    }
    if (auto* cancel = replyOf<ProtocolPendingOrderCancel>(protocol)) {
        // A cancel is always sent for an order.
        if (success && m_heldOrder != nullptr && cancel->getOrder()->getOrderId() == m_heldOrder->getOrderId()) {
            // Ids were compared rather than pointers, so another object for the same order also
            // matches. Clearing comes before the refresh, or updateByData would still draw the
            // order as running.
            holdOrder(nullptr);
            refreshAll();
        }
        return false;
    }
    if (replyOf<ProtocolPendingOrderForHelp>(protocol) != nullptr) {
        if (success) {
            toast("help_is_sent");
            // The order stays held; the refresh asks it again which buttons apply.
            updateByData();
            return false;
        }
        // The three listed refusals tell the player and refresh the whole screen. An unlisted code
        // gets no toast here but is still reported as handled.
        switch (protocol->getErrorCode()) {
            case ErrorCode::kNotInAlliance:
                toast("no_longer_in_alliance");
                refreshAll();
                break;
            case ErrorCode::kAlreadyDone:
                toast("pending_order_not_exist");
                refreshAll();
                break;
            case ErrorCode::kAlreadyUnderway:
                toast("help_is_sent");
                refreshAll();
                break;
            default:
                break;
        }
        return true;
    }
    if (replyOf<ProtocolPendingOrderSpeedUp>(protocol) != nullptr) {
        // The held order is left in place here; a cancel reply or the completion push in
        // handleNotify clears it.
        if (success) {
            refreshAll();
        } else if (protocol->getErrorCode() == ErrorCode::kMismatch) {
            toast("free_speed_up_failed");
            refreshAll();
        }
        return false;
    }
    return false;
}

bool MyCityPopupLayer::handleNotify(MIProtocol* push)
{
    if (BrennmarPopupLayer::handleNotify(push)) return true;
    auto* complete = replyOf<ProtocolNotifyOrderComplete>(push);
    if (complete != nullptr && m_heldOrder != nullptr && complete->getOrder() != nullptr &&
        complete->getOrder()->getOrderId() == m_heldOrder->getOrderId()) {
        // Dropped before the refresh so the bar goes straight back to the upgrade button.
        holdOrder(nullptr);
        updateByData();
    }
    return false;
}
