/*
 * Shows the player's running orders in a table and keeps it in step with network replies, pushes
 * and the clock. The table works on the player's own order array: reload() hands that array over
 * again when rows may have come or gone, while refreshVisibleCells() only redraws the rows on
 * screen. Replies that change orders are passed on after the reload, so other listeners still see
 * them. The table exists only after init(), which create() runs, and the update and network
 * methods rely on it.
 */
#include "screens/order/PendingOrderLayer.h"

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "protocol/alliance/ProtocolAllianceArmyJoin.h"
#include "protocol/city/ProtocolBuildingLevelUp.h"
#include "protocol/city/ProtocolResearchLevelUp.h"
#include "protocol/map/ProtocolMapAttackCamp.h"
#include "protocol/map/ProtocolMapAttackCity.h"
#include "protocol/map/ProtocolMapAttackLair.h"
#include "protocol/map/ProtocolMapAttackWonder.h"
#include "protocol/map/ProtocolMapCamp.h"
#include "protocol/map/ProtocolMapGarrison.h"
#include "protocol/map/ProtocolMapHarvest.h"
#include "protocol/map/ProtocolMapScout.h"
#include "protocol/orders/ProtocolPendingOrderCancel.h"
#include "protocol/orders/ProtocolPendingOrderForHelp.h"
#include "protocol/orders/ProtocolPendingOrderSpeedUp.h"
#include "protocol/push/ProtocolNotifyOrderChange.h"
#include "protocol/push/ProtocolNotifyOrderComplete.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/order/PendingOrderTableView.h"

using ScreenActions::refreshAll;
using ScreenActions::toast;

namespace {

// Four full rows and half of a fifth fit into the list's height.
constexpr float kVisibleRows = 4.5f;

// Replies after which the player's order array has changed.
bool changesOrders(int32_t code)
{
    switch (code) {
        case ProtocolBuildingLevelUp::kCode:
        case ProtocolResearchLevelUp::kCode:
        case ProtocolPendingOrderCancel::kCode:
        case ProtocolMapHarvest::kCode:
        case ProtocolMapAttackCity::kCode:
        case ProtocolMapScout::kCode:
        case ProtocolMapCamp::kCode:
        case ProtocolMapGarrison::kCode:
        case ProtocolMapAttackLair::kCode:
        case ProtocolMapAttackWonder::kCode:
        case ProtocolMapAttackCamp::kCode:
        case ProtocolAllianceArmyJoin::kCode:
            return true;
        default:
            return false;
    }
}

void toastAndRefresh(const char* key)
{
    toast(key);
    refreshAll();
}

}  // namespace

PendingOrderLayer::PendingOrderLayer()
{
    setTag(kTag);
}

PendingOrderLayer::~PendingOrderLayer()
{
    // Gives back the reference taken in init(). The pointer is still null if the layer is
    // destroyed before init() has run.
    if (m_table != nullptr) m_table->release();
}

PendingOrderLayer* PendingOrderLayer::create(const CCRect& relativeRect, CCNode* parent)
{
    auto* layer = new PendingOrderLayer();
    // The layer gets its size before init(), because the background and the table are laid out
    // there as fractions of this layer.
    coverRelativeRect(layer, relativeRect, parent);
    parent->addChild(layer);
    layer->init();
    // The parent holds its own reference since addChild, so this only gives up the one from new.
    // Callers that keep the pointer beyond the parent's hold must retain it.
    layer->autorelease();
    return layer;
}

bool PendingOrderLayer::init()
{
    CCNode::init();
    MIScale9Sprite::create("bg_text_7.png", CCRect(0.5f, 0.5f, 1.0f, 1.0f), CCRect(11, 11, 37, 37), this, 1);
    m_table = PendingOrderTableView::create(CCRect(0.5f, 0.5f, 0.95f, 0.95f), kVisibleRows,
                                            getTouchPriority(), this);
    // The layer's own reference, which keeps m_table valid independently of the child list until
    // the destructor releases it.
    m_table->retain();
    reload();
    return true;
}

void PendingOrderLayer::reload()
{
    m_table->setData(Player::sharedPlayer()->getPendingOrders(), 1);
}

bool PendingOrderLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (MINode::handleNetworkResult(protocol)) return true;
    const int32_t code = protocol->getCode();
    if (changesOrders(code)) {
        // A refused request has left the orders as they were, so only a success reloads. Either
        // way the reply is reported as unhandled, for others that react to the same code.
        if (protocol->getResult() == 0) reload();
        return false;
    }
    if (code == ProtocolPendingOrderForHelp::kCode) return handleForHelpReply(protocol);
    if (code == ProtocolPendingOrderSpeedUp::kCode) handleSpeedUpReply(protocol);
    return false;
}

// A success returns false, so the reply travels on. Every error returns true and ends here,
// including codes without a toast of their own.
bool PendingOrderLayer::handleForHelpReply(MIProtocol* protocol)
{
    if (protocol->getResult() == 0) {
        toast("help_is_sent");
        updateByData();
        return false;
    }
    switch (protocol->getErrorCode()) {
        case ErrorCode::kNotInAlliance:
            toastAndRefresh("no_longer_in_alliance");
            break;
        case ErrorCode::kAlreadyDone:
            toastAndRefresh("pending_order_not_exist");
            break;
        case ErrorCode::kAlreadyUnderway:
            // Someone asked for this order already: for the player it is sent just the same.
            toastAndRefresh("help_is_sent");
            break;
        default:
            break;
    }
    return true;
}

// A success refreshes everything and not just this list. Of the errors only kMismatch is reported,
// as a failed free speed-up; the others change nothing here.
void PendingOrderLayer::handleSpeedUpReply(MIProtocol* protocol)
{
    if (protocol->getResult() == 0) {
        refreshAll();
    } else if (protocol->getErrorCode() == ErrorCode::kMismatch) {
        toastAndRefresh("free_speed_up_failed");
    }
}

bool PendingOrderLayer::handleNotify(MIProtocol* push)
{
    MINode::handleNotify(push);
    if (push->getCode() == ProtocolNotifyOrderComplete::kCode) {
        reload();
    } else if (auto* change = replyOf<ProtocolNotifyOrderChange>(push)) {
        // A new order adds a row and needs a reload; a change to a known one keeps the rows, so
        // redrawing the visible cells is enough.
        if (change->isNewOrder()) {
            reload();
        } else {
            m_table->refreshVisibleCells();
        }
    }
    return false;
}

void PendingOrderLayer::updateByData()
{
    MINode::updateByData();
    reload();
}

void PendingOrderLayer::updateBySecond()
{
    MINode::updateBySecond();
    // Refilling each second lets the titles and the choice of buttons follow the orders' present
    // state without a push from the server.
    m_table->refreshVisibleCells();
    if (m_table->getData()->count() == 0 && !m_emptyNoticeSent) {
        // Set before the message goes out, so that the notice cannot be sent again while it is
        // being handled. Nothing in this class resets the flag: an order that arrives later does
        // not arm it again.
        m_emptyNoticeSent = true;
        MIMainLayer::getCurrentMainLayer()->handleMessageResult(kCloseButton, kCloseMessageTag, nullptr);
    }
}
