#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/ScreenTags.h"

class CCArray;
class MIRadioGroup;
class PurchaseItemListLayer;
class ShopGroup;

// The shop: the items of one or more shop groups, one group at a time behind a column of tabs,
// bought with the group's currency, used at once when held (use-now), or for the real-money group
// paid through the channel platform, with the VIP pages.
class PurchasePopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kPurchasePopup;

    PurchasePopupLayer();
    ~PurchasePopupLayer() override;

    // Groups in tab order (bottom tab first); the last one is shown first. Autoreleased; null
    // without a group.
    static PurchasePopupLayer* create(CCArray* groups, bool useNow);
    static PurchasePopupLayer* createWithShopGroup(ShopGroup* group, bool useNow);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateByData() override;
    // After the show animation: the first query for the shown group.
    void showLayerFeatureTip() override;
    CCArray* getShopGroups() const { return m_groups; }

    // Call after create and before show: the popup opens on the VIP pages.
    void setShowVipPage() { m_showVipPage = true; }

    void onTabButton(CCObject* sender);

    ShopGroup* getCurrentGroup() const { return m_currentGroup; }
    PurchaseItemListLayer* getItemList() { return m_itemList; }
    MIRadioGroup* getTabGroup() { return m_tabs; }

private:
    void sendQuery(ShopGroup* group, CCNode* tab);
    void handlePurchaseReply(MIProtocol* protocol);
    void handleQueryReply(MIProtocol* protocol);
    void handleUseReply(MIProtocol* protocol);

    CCArray* m_groups = nullptr;
    ShopGroup* m_currentGroup = nullptr;
    bool m_showVipPage = false;
    bool m_useNow = false;
    PurchaseItemListLayer* m_itemList = nullptr;
    MIRadioGroup* m_tabs = nullptr;
};
