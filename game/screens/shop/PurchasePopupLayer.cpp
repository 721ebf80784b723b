/*
 * Runs the shop popup around queries: the item list stays hidden until the reply for the wanted
 * group arrives. showLayerFeatureTip sends the first query and onTabButton the later ones;
 * handleQueryReply then switches tab and group and reveals the list. Replies to purchases and uses
 * arrive through the same handleNetworkResult and end in a refresh, a message or both. The list is
 * created in show, so show must succeed before tabs, query replies or updateByData are handled.
 * m_currentGroup is not retained by itself; it stays valid because the popup retains the array
 * that holds it.
 */
#include "screens/shop/PurchasePopupLayer.h"

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "data/items/ShopGroup.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/ToastSprite.h"
#include "protocol/items/ProtocolPurchase.h"
#include "protocol/items/ProtocolQueryPurchase.h"
#include "protocol/items/ProtocolUseItem.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/shop/PurchaseItemListLayer.h"
#include "screens/shop/PurchaseItemTableView.h"

using ScreenActions::refreshAll;
using ScreenActions::toast;

namespace {

// Tabs stack from a centre at 0.15125 in these steps: the second sits at 0.26375, and the eighth
// ends at 0.995, so a ninth would not fit the height.
constexpr float kTabHeight = 0.1125f;
constexpr ccColor3B kWhite{255, 255, 255};
constexpr ccColor3B kGold{255, 204, 17};

}  // namespace

PurchasePopupLayer::PurchasePopupLayer() : m_tabs(new MIRadioGroup())
{
    setTag(kTag);
    setAnimationStyle(kScalePop);
}

// Balances the new in the constructor and the retains in show and create. The list is still null
// if the popup was never shown.
PurchasePopupLayer::~PurchasePopupLayer()
{
    m_tabs->release();
    if (m_itemList != nullptr) m_itemList->release();
    if (m_groups != nullptr) m_groups->release();
}

PurchasePopupLayer* PurchasePopupLayer::create(CCArray* groups, bool useNow)
{
    if (groups == nullptr || groups->count() == 0) return nullptr;
    auto* popup = new PurchasePopupLayer();
    groups->retain();
    popup->m_groups = groups;
    popup->m_currentGroup = static_cast<ShopGroup*>(groups->lastObject());
    popup->m_useNow = useNow;
    popup->autorelease();
    return popup;
}

PurchasePopupLayer* PurchasePopupLayer::createWithShopGroup(ShopGroup* group, bool useNow)
{
    if (group == nullptr) return nullptr;
    CCArray* groups = CCArray::create();
    groups->addObject(group);
    return create(groups, useNow);
}

bool PurchasePopupLayer::show(int argument)
{
    // The base show runs first; when it refuses, nothing is built and the list stays null.
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float c = imageWidthRatio("bg_button_5.png", kTabHeight, this);
    // Leaves room for the tab column beside the centred panel. With an aspect scale of 1 and c =
    // 0.1, d is 0.83 and the panel ends at 0.915; the tab centre falls at 0.95, so the tab spans
    // 0.9 to 1.0 and overlaps the panel slightly.
    const float d = getAspectScale() * (1 - 1.7f * c);
    MIScale9Sprite::create("bg_popup_1.png", CCRect(0.5f, 0.5f, d, 0.9f), CCRect(25, 25, 26, 15), this, 1);
    addCloseButton(d, 0.9f);

    m_itemList = PurchaseItemListLayer::create(m_currentGroup, m_useNow, CCRect(0.5f, 0.5f, d, 0.9f),
                                               getTouchPriority(), this);
    m_itemList->retain();
    if (m_showVipPage) m_itemList->onHeaderButton();

    const unsigned int count = m_groups->count();
    // The column stands out of the panel's right side.
    const float tabX = 0.5f + d / 2 + 0.35f * c;
    // A single group gets no tabs; its query carries a null tab and handleQueryReply leaves the
    // radio group alone.
    if (count > 1) {
        for (unsigned int i = 0; i < count; ++i) {
            auto* group = static_cast<ShopGroup*>(m_groups->objectAtIndex(i));
            const CCRect rect(tabX, 0.15125f + kTabHeight * static_cast<float>(i), c, kTabHeight);
            ButtonLabelTTF* off = ButtonLabelTTF::create(
                "bg_button_6.png", "bg_button_6.png", group->getTabName(), rect, getTouchPriority(), this,
                this, menu_selector(PurchasePopupLayer::onTabButton));
            off->setTextColor(kWhite);
            off->getLabel()->enableShadow();
            // The unselected button stands for the tab: it carries the group and the callback, and
            // it is the node passed to select. The selected one has no callback, so pressing the
            // shown tab sends no query.
            off->setUserObject(group);
            off->setZOrder(-1);
            ButtonLabelTTF* on =
                ButtonLabelTTF::create("bg_button_5.png", "bg_button_5.png", group->getTabName(), rect,
                                       getTouchPriority(), this, nullptr, nullptr);
            on->setTextColor(kGold);
            on->getLabel()->enableShadow();
            auto* item = new MIRadioGroupItem(on, off);
            m_tabs->addItem(item);
            // Drops the reference from new, leaving the item to the radio group.
            item->release();
            if (i == count - 1) m_tabs->select(off);
        }
    }
    m_itemList->setVisible(false);
    return true;
}

void PurchasePopupLayer::showLayerFeatureTip()
{
    // No tab is passed because show has already selected the one for the last group.
    sendQuery(m_currentGroup, nullptr);
    BrennmarPopupLayer::showLayerFeatureTip();
}

void PurchasePopupLayer::sendQuery(ShopGroup* group, CCNode* tab)
{
    auto* query = new ProtocolQueryPurchase(group->getType());
    // The tab travels with the query, so a reply switches to the tab it was asked for even if
    // another was pressed meanwhile.
    query->setTabNode(tab);
    query->setRequester(this);
    MI::sharedMI()->sendProtocol(query, true);
}

void PurchasePopupLayer::onTabButton(CCObject* sender)
{
    // The pressed item's menu sits in the tab button, which carries the group.
    CCNode* tab = static_cast<CCNode*>(sender)->getParent()->getParent();
    sendQuery(static_cast<ShopGroup*>(tab->getUserObject()), tab);
    // Only the list is hidden now; the selected tab and m_currentGroup change when the reply
    // succeeds.
    m_itemList->setVisible(false);
}

bool PurchasePopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (MILayer::handleNetworkResult(protocol)) return true;
    // Purchases and uses are answered whoever asked; a shop query only when it is this popup's.
    if (replyOf<ProtocolPurchase>(protocol) != nullptr) {
        handlePurchaseReply(protocol);
        return true;
    }
    if (auto* query = replyOf<ProtocolQueryPurchase>(protocol)) {
        // Returning false leaves another requester's query unhandled here.
        if (query->getRequester() != this) return false;
        handleQueryReply(protocol);
        return true;
    }
    if (replyOf<ProtocolUseItem>(protocol) != nullptr) {
        handleUseReply(protocol);
        return true;
    }
    return false;
}

void PurchasePopupLayer::handlePurchaseReply(MIProtocol* protocol)
{
    if (protocol->getResult() == 0) {
        refreshAll();
        toast("purchase_success");
        return;
    }
    switch (protocol->getErrorCode()) {
        case ErrorCode::kNotEnough:
            // Refreshes before prompting, since the amounts on screen may be out of date. The
            // prompt uses the currency of the group shown now.
            refreshAll();
            BrennmarMainLayer::showNotEnoughPrompt(m_currentGroup->getCurrency());
            break;
        case ErrorCode::kMismatch:
            toast("buy_item_too_much_today");
            break;
        case ErrorCode::kRefused:
            toast("no_right_to_buy_shop_item");
            break;
        // Other codes give no message here.
        default:
            break;
    }
}

void PurchasePopupLayer::handleQueryReply(MIProtocol* protocol)
{
    // After a failed query the list stays hidden and the previous tab and group stay current;
    // pressing a tab asks again.
    if (protocol->getResult() != 0) return;
    auto* query = static_cast<ProtocolQueryPurchase*>(protocol);
    if (CCNode* tab = query->getTabNode()) {
        m_tabs->select(tab);
        m_currentGroup = static_cast<ShopGroup*>(tab->getUserObject());
    }
    m_itemList->setVisible(true);
    m_itemList->setShopGroup(m_currentGroup);
}

void PurchasePopupLayer::handleUseReply(MIProtocol* protocol)
{
    if (protocol->getResult() == 0) {
        refreshAll();
        toast("use_success");
    } else if (protocol->getErrorCode() == ErrorCode::kNotEnough) {
        // The item has run out, so the refresh lets the rows take up the new count.
        refreshAll();
        toast("item_use_out");
    }
}

void PurchasePopupLayer::updateByData()
{
    m_itemList->updateByData();
}
