/*
 * Shows help requests in a popup with two tabs and handles the replies to what is pressed there.
 * create keeps the first list, and show builds the tabs, the panel and the table. A tab press only
 * sends a query; its reply switches the tab and refills the table. A help reply removes the helped
 * row and shows the rewards, or explains a known failure in a toast. The table exists only after
 * show, so replies that change it must come later.
 */
#include "screens/order/PendingOrderHelpPopupLayer.h"

#include <utility>

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/orders/PendingOrder.h"
#include "protocol/orders/ProtocolPendingOrderHelp.h"
#include "protocol/orders/ProtocolPendingOrderQueryHelp.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/main/ScreenSeams.h"
#include "screens/order/PendingOrderHelpTableView.h"

using ScreenActions::refreshAll;

namespace {

constexpr ccColor3B kWhite{255, 255, 255};
constexpr ccColor3B kGold{255, 204, 17};
constexpr float kTabHeight = 0.1125f;

// The tab button a pressed menu item belongs to (item, its menu, the button).
CCNode* tabOf(CCObject* sender)
{
    // Depends on the item lying exactly two levels below its button; a change in that nesting
    // would make the radio group select the wrong node.
    return static_cast<CCNode*>(sender)->getParent()->getParent();
}

}  // namespace

PendingOrderHelpPopupLayer::PendingOrderHelpPopupLayer() : m_tabs(new MIRadioGroup())
{
    setTag(kTag);
    setAnimationStyle(kScalePop);
}

PendingOrderHelpPopupLayer::~PendingOrderHelpPopupLayer()
{
    m_tabs->release();
    // Both pointers may still be null: the table, for example, is made in show, and a popup can be
    // destroyed without being shown.
    if (m_requests != nullptr) m_requests->release();
    if (m_table != nullptr) m_table->release();
}

PendingOrderHelpPopupLayer* PendingOrderHelpPopupLayer::create(CCArray* requests)
{
    auto* popup = new PendingOrderHelpPopupLayer();
    popup->m_requests = requests;
    // The list is first used in show, so the popup holds its own reference until then and gives it
    // back in the destructor.
    popup->m_requests->retain();
    popup->autorelease();
    return popup;
}

bool PendingOrderHelpPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float p = 0.7f * getAspectScale();
    // The tabs hang off the panel's right edge.
    const float t = imageWidthRatio("bg_button_5.png", kTabHeight, this);
    // At an aspect scale of 1, p is 0.7 and the panel's right edge lies at 0.5 + 0.35 = 0.85. The
    // tab's centre is 0.35 of its width further right, so 0.15 of the tab overlaps the panel and
    // the rest sticks out.
    const float x = 0.5f + p / 2 + 0.35f * t;
    const CCRect allyRect(x, 0.14675f, t, kTabHeight);
    // The centres are 0.25925 - 0.14675 = 0.1125 apart, exactly one tab height, so the tabs meet
    // without a gap.
    const CCRect selfRect(x, 0.25925f, t, kTabHeight);

    auto normalTab = [&](const char* key, const CCRect& rect, SEL_MenuHandler action) {
        ButtonLabelTTF* tab = ButtonLabelTTF::create("bg_button_6.png", "bg_button_6.png", getString(key),
                                                     rect, getTouchPriority(), this, this, action);
        tab->setTextColor(kWhite);
        tab->getLabel()->enableShadow();
        return tab;
    };
    // The selected look has no target or action, so pressing the tab that is already open sends no
    // query.
    auto selectedTab = [&](const char* key, const CCRect& rect) {
        ButtonLabelTTF* tab = ButtonLabelTTF::create("bg_button_5.png", "bg_button_5.png", getString(key),
                                                     rect, getTouchPriority(), this, nullptr, nullptr);
        tab->setTextColor(kGold);
        tab->getLabel()->enableShadow();
        return tab;
    };
    // cocos2d-x draws siblings of equal z-order in the order they were added, so the unselected
    // tabs are made before the panel and the selected ones after it. Keep this order when changing
    // the layout.
    ButtonLabelTTF* allyOff =
        normalTab("ally", allyRect, menu_selector(PendingOrderHelpPopupLayer::onAllyTabClicked));
    ButtonLabelTTF* selfOff =
        normalTab("self", selfRect, menu_selector(PendingOrderHelpPopupLayer::onSelfTabClicked));

    MIScale9Sprite::create("bg_popup_1.png", CCRect(0.5f, 0.5f, p, 0.9f), CCRect(25, 25, 26, 15), this, 1);
    addCloseAndHelpButtons(p, 0.9f);

    ButtonLabelTTF* allyOn = selectedTab("ally", allyRect);
    ButtonLabelTTF* selfOn = selectedTab("self", selfRect);
    for (auto [on, off] : {std::pair{allyOn, allyOff}, std::pair{selfOn, selfOff}}) {
        auto* item = new MIRadioGroupItem(on, off);
        m_tabs->addItem(item);
        // Gives up the reference from new, as the group holds the item from here on.
        item->release();
    }
    // The group is addressed by the unselected button, the same node tabOf finds later, because
    // only those buttons have an action.
    m_tabs->select(allyOff);

    const float u = imageWidthRatio("title_text_bg_1.png", 0.072f, this);
    MISprite::create("title_text_bg_1.png", CCRect(0.5f, 0.8735f, u, 0.072f), this, 1);
    MILabelTTF* title = MILabelTTF::create(getString("alliance_help"), 0.036f,
                                           CCRect(0.5f, 0.8735f, u, 0.072f), this, 1, 1, 1);
    title->setColor(kGold);

    m_table = PendingOrderHelpTableView::create(CCRect(0.5f, 0.4505f, 0.9f * p, 0.72f), 4, getTouchPriority(),
                                                this);
    // This reference keeps m_table valid for the reply handlers and is released in the destructor.
    m_table->retain();
    m_table->setData(m_requests, 1);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    return true;
}

void PendingOrderHelpPopupLayer::onAllyTabClicked(CCObject* sender)
{
    // Kind 0 asks for the ally tab's list and kind 1 for the self tab's.
    queryTab(sender, 0);
}

void PendingOrderHelpPopupLayer::onSelfTabClicked(CCObject* sender)
{
    queryTab(sender, 1);
}

void PendingOrderHelpPopupLayer::queryTab(CCObject* sender, int32_t kind)
{
    auto* query = new ProtocolPendingOrderQueryHelp(kind, 1);
    // The query carries its tab along, so the reply can select the right one even if another tab
    // was pressed in the meantime.
    query->setTabNode(tabOf(sender));
    MI::sharedMI()->sendProtocol(query, true);
}

bool PendingOrderHelpPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    // The base class sees the reply first, and what it has handled goes no further.
    if (MILayer::handleNetworkResult(protocol)) return true;
    if (auto* query = replyOf<ProtocolPendingOrderQueryHelp>(protocol)) {
        // A host's query opens a new popup; only the tabs' own queries belong here.
        if (!query->isFromHelpPopup()) return false;
        handleQueryReply(protocol);
        return true;
    }
    if (protocol->getCode() == ProtocolPendingOrderHelp::kCode) {
        handleHelpReply(protocol);
        return true;
    }
    return false;
}

void PendingOrderHelpPopupLayer::handleQueryReply(MIProtocol* protocol)
{
    auto* query = static_cast<ProtocolPendingOrderQueryHelp*>(protocol);
    if (protocol->getResult() == 0) {
        // Tab and rows change together and only on success, so after a failed query the old tab
        // still matches the rows on screen.
        if (query->getTabNode() != nullptr) m_tabs->select(query->getTabNode());
        m_table->setData(query->getOrders(), 1);
    } else if (protocol->getErrorCode() == ErrorCode::kNotInAlliance) {
        ToastSprite::showToast(getString("no_longer_in_alliance"));
        refreshAll();
    }
}

void PendingOrderHelpPopupLayer::handleHelpReply(MIProtocol* protocol)
{
    auto* help = static_cast<ProtocolPendingOrderHelp*>(protocol);
    if (protocol->getResult() == 0) {
        // The row goes before the reward popup opens over this one, so the finished request is no
        // longer listed beneath it.
        m_table->removeItem(help->getOrder());
        refreshAll();
        ScreenSeams::showRewardPopup(help->getRewards(), "get_reward", ScreenSeams::kNoResultTag, this);
        return;
    }
    const char* toast = nullptr;
    bool removeRow = true;
    switch (protocol->getErrorCode()) {
        case ErrorCode::kNotInAlliance:
            toast = "no_longer_in_alliance";
            // This error concerns the player's membership and not the single order, so the row is
            // left alone.
            removeRow = false;
            break;
        case ErrorCode::kMissing:
            toast = "pending_order_not_exist";
            break;
        case ErrorCode::kAlreadyDone:
            toast = "already_help";
            break;
        case ErrorCode::kLimitReached:
            toast = "too_much_help";
            break;
        default:
            // Other codes leave without a toast or a refresh, which also keeps the null key away
            // from getString.
            return;
    }
    ToastSprite::showToast(getString(toast));
    // Gone, already helped or full: the row leaves so its button cannot be pressed again.
    if (removeRow) m_table->removeItem(help->getOrder());
    refreshAll();
}
