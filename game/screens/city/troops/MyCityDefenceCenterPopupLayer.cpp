/*
 * Builds the popup of building 2, which lists the troops of trap type and follows one running trap
 * order. The held order is the state its methods share: show looks it up, a successful training
 * reply replaces it, and a matching cancel reply or completion push clears it. The second order
 * bar, the idle label and both of the bar's buttons work from that order, so each change to it is
 * followed by a redraw. Replies, pushes and prompt answers go to MyCityPopupLayer first, and this
 * class sees just what the base does not consume.
 */
#include "screens/city/troops/MyCityDefenceCenterPopupLayer.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "model/orders/PendingOrder.h"
#include "protocol/orders/ProtocolPendingOrderCancel.h"
#include "protocol/push/ProtocolNotifyOrderComplete.h"
#include "protocol/troops/ProtocolBuildingTrainTroop.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/city/troops/DefenceCenterTrapTableView.h"
#include "screens/city/troops/MyCityBarrackPopupLayer.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

namespace {

constexpr const char* kPanel = "bg_popup_24.png";
constexpr int kTrainingOrderType = 2;

using CityScreen::textOf;

}  // namespace

MyCityDefenceCenterPopupLayer::MyCityDefenceCenterPopupLayer()
{
    setBuildingId(2);
    setTag(kTag);
    CityScreen::addTroopImages(this);
    addImageResource(kPanel, false);
}

MyCityDefenceCenterPopupLayer::~MyCityDefenceCenterPopupLayer() = default;

// The constructor is private, so this is how callers get a popup. It comes back autoreleased: a
// caller that wants to keep it must retain it or hand it to something that does.
MyCityDefenceCenterPopupLayer* MyCityDefenceCenterPopupLayer::create()
{
    auto* popup = new MyCityDefenceCenterPopupLayer();
    popup->autorelease();
    return popup;
}

// Null means that no trap order runs. This only swaps the order and draws nothing, so callers
// follow it with updateByData or refreshAll.
void MyCityDefenceCenterPopupLayer::holdTrapOrder(PendingOrder* order)
{
    m_trapOrder = order;
}

// Compares ids and not pointers, because a reply or push may carry another object for the same
// order. Null on either side gives false, so a cancel reply without an order leaves the held one
// alone.
bool MyCityDefenceCenterPopupLayer::isTrapOrder(PendingOrder* order) const
{
    return order != nullptr && m_trapOrder != nullptr && order->getOrderId() == m_trapOrder->getOrderId();
}

bool MyCityDefenceCenterPopupLayer::show(int argument)
{
    if (!MyCityPopupLayer::show(argument)) return false;
    // Looked up before the widgets are built, so the updateByData at the end already shows an
    // order that was started before the popup opened.
    holdTrapOrder(Player::sharedPlayer()->getPendingOrderOfType(kTrainingOrderType));
    using namespace CityScreen;
    const float p = imageWidthRatio(kPanel, 0.8f, this);
    const float b = imageWidthRatio("bg_button_7.png", 0.1f, this);
    // Positions are shares of the popup's width. With p = 0.8 and b = 0.1, x0 is 0.5 - 0.34 + 0.05
    // = 0.21, the centre of a button flush with the left edge of the 0.85 p wide content. x1 is
    // 0.445, so a piece 0.45 p wide centred there starts 0.05 b right of that button.
    const float x0 = 0.5f - 0.425f * p + b / 2;
    const float x1 = x0 + 0.55f * b + 0.225f * p;
    const float xc = x1 + 0.225f * p + 0.05f * b;
    addTitle("", 0.715f);
    addCloseAndHelpButtons(p, 0.715f);
    MISprite::create(kPanel, CCRect(0.5f, 0.4575f, p, 0.8f), this, 1);
    addOrderBar(p, 0.85f, 0.7435f, 0.1f);
    m_trapCountLabel = label("", 0.04f, CCRect(0.5f, 0.6535f, 1, 0.08f), this, 1, kFull);

    auto* traps = new CCArray();
    traps->init();
    // A downloaded "troops.xml" that failed at its root leaves no troop list; the start-up goes on.
    CCArray* troops = TroopCache::sharedTroopCache()->getTroops();
    for (unsigned int i = 0; troops != nullptr && i < troops->count(); ++i) {
        auto* troop = static_cast<Troop*>(troops->objectAtIndex(i));
        if (troop->getType() == ProtocolBuildingTrainTroop::kTrapType) traps->addObject(troop);
    }
    m_table = DefenceCenterTrapTableView::create(CCRect(0.5f, 0.4215f, 0.765f * p, 0.384f), 2.3f, getTouchPriority(), this);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    m_table->setData(traps, 1);
    // Gives back the reference that new created, once the list has been handed to the table.
    traps->release();

    PendingOrderBar::Actions actions;
    actions.target = this;
    actions.accelerate = menu_selector(MyCityDefenceCenterPopupLayer::onTrapAccelerateClicked);
    actions.cancel = menu_selector(MyCityDefenceCenterPopupLayer::onTrapCancelClicked);
    m_trapBar.build(this, getTouchPriority(), actions, x0, x1, xc, 0.1715f, 0.1f, 0.45f * p, 0.08f, 0.04f);
    // Placed at the same height as the trap bar; updateByData shows it just while no order is
    // held.
    m_idleLabel = label(getString("no_trap_is_building"), 0.04f, CCRect(0.5f, 0.1715f, 0.45f * p, 0.08f),
                        this, 1, kWhite);
    // Comes last because it writes to the count label, the idle label and the table without null
    // checks.
    updateByData();
    return true;
}

void MyCityDefenceCenterPopupLayer::updateByData()
{
    MyCityPopupLayer::updateByData();
    Player* player = Player::sharedPlayer();
    CityScreen::setText(m_trapCountLabel,
                        safeFormat("%s:%s/%s", getString("troop_type_defence"), textOf(formatAmount(player->getTrapCount())),
                                   textOf(formatAmount(player->getTrapCapacity()))));
    m_trapBar.show(m_trapOrder);
    m_idleLabel->setVisible(m_trapOrder == nullptr);
    m_table->refreshVisibleCells();
}

// Only the trap bar is advanced each second; the counts and the table wait for updateByData. The
// bar is handed null while no order is held.
void MyCityDefenceCenterPopupLayer::updateBySecond()
{
    MyCityPopupLayer::updateBySecond();
    m_trapBar.tick(m_trapOrder);
}

void MyCityDefenceCenterPopupLayer::onTrapAccelerateClicked(CCObject*)
{
    if (m_trapOrder == nullptr) return;
    showChildPopup(ScreenSeams::createPopup(ScreenNames::kSpeedUpPopupLayer, -1, m_trapOrder), 0);
}

// Nothing is sent here. The request goes out from handleMessageResult once the prompt is answered
// with OK.
void MyCityDefenceCenterPopupLayer::onTrapCancelClicked(CCObject*)
{
    CityScreen::confirm("pending_order_cancel_prompt", kTrapCancelPromptTag);
}

// An answer to either of this popup's prompts is consumed whichever button was pressed, so any
// button but OK simply ends the matter.
bool MyCityDefenceCenterPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (MyCityPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (messageTag == kLockedPromptTag) {
        if (buttonTag == CityScreen::kOk) MyCityBarrackPopupLayer::openAcademyFrom(this);
        return true;
    }
    if (messageTag == kTrapCancelPromptTag) {
        // The order is checked again because it may have completed, and been cleared by
        // handleNotify, while the prompt was open.
        if (buttonTag == CityScreen::kOk && m_trapOrder != nullptr)
            CityScreen::send(new ProtocolPendingOrderCancel(m_trapOrder));
        return true;
    }
    return false;
}

// A failed reply changes nothing here. The result is false even after a reply was acted on, so it
// is not reported as consumed; TroopTrainPopupLayer acts on the training reply too.
bool MyCityDefenceCenterPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (MyCityPopupLayer::handleNetworkResult(protocol)) return true;
    if (protocol->getResult() != 0) return false;
    if (auto* train = replyOf<ProtocolBuildingTrainTroop>(protocol)) {
        holdTrapOrder(train->getOrder());
        updateByData();
    } else if (auto* cancel = replyOf<ProtocolPendingOrderCancel>(protocol)) {
        // A cancel reply can belong to a different order, so only a matching id clears the trap
        // bar.
        if (isTrapOrder(cancel->getOrder())) {
            holdTrapOrder(nullptr);
            CityScreen::refreshAll();
        }
    }
    return false;
}

// Clears the held order when the push names it, which brings the idle label back without the popup
// being reopened. Like the reply handler, it does not report the push as consumed.
bool MyCityDefenceCenterPopupLayer::handleNotify(MIProtocol* push)
{
    if (MyCityPopupLayer::handleNotify(push)) return true;
    auto* complete = replyOf<ProtocolNotifyOrderComplete>(push);
    if (complete != nullptr && isTrapOrder(complete->getOrder())) {
        holdTrapOrder(nullptr);
        updateByData();
    }
    return false;
}
