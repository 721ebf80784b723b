#pragma once

#include <cstdint>

#include "framework/ui/MINode.h"

class ButtonLabelTTF;
class MILabelTTF;
class MIMenuItemImage;
class MIScrollView;
class MISprite;
class PurchaseItemTableView;
class ShopGroup;

// The header and item table of one shop group: the currency with the player's amount (for the
// real-money group the VIP level and the charged gold towards the next level) and, for the
// real-money group, one privilege page per VIP level in place of the table.
class PurchaseItemListLayer : public MINode
{
public:
    static constexpr int kAmountTag = 501001;
    static constexpr int kVipDigitsTag = 501002;

    PurchaseItemListLayer() = default;
    ~PurchaseItemListLayer() override;

    // Sized and placed by the rectangle, added to the parent. Autoreleased.
    static PurchaseItemListLayer* create(ShopGroup* group, bool useNow, const CCRect& relativeRect,
                                         int touchPriority, CCNode* parent);

    bool init() override;
    void updateByData() override;

    ShopGroup* getShopGroup() const { return m_group; }
    // Shows the new group's items (reloading the table).
    void setShopGroup(ShopGroup* group);

    void onHeaderButton(CCObject* sender = nullptr);
    void onPageUp(CCObject* sender = nullptr);
    void onPageDown(CCObject* sender = nullptr);
    void updateVipPage();

    bool isVipView() const { return m_vipView; }
    int32_t getVipPageIndex() const { return m_vipPageIndex; }
    ButtonLabelTTF* getHeaderButton() { return m_headerButton; }
    PurchaseItemTableView* getTable() { return m_table; }
    MILabelTTF* getVipTitleLabel() { return m_vipTitleLabel; }
    MIMenuItemImage* getPageUpItem() { return m_pageUp; }
    MIMenuItemImage* getPageDownItem() { return m_pageDown; }
    MIScrollView* getVipPageView() { return m_vipPageView; }

private:
    bool isRealMoney() const;
    int32_t vipCount() const;

    ShopGroup* m_group = nullptr;
    bool m_vipView = false;
    int32_t m_vipPageIndex = 0;
    float m_vipPageWidth = 0;
    float m_vipPageHeight = 0.67f;
    bool m_useNow = false;
    ButtonLabelTTF* m_headerButton = nullptr;
    PurchaseItemTableView* m_table = nullptr;
    MISprite* m_vipTitleBackground = nullptr;
    MILabelTTF* m_vipTitleLabel = nullptr;
    MIMenuItemImage* m_pageUp = nullptr;
    MIMenuItemImage* m_pageDown = nullptr;
    MIScrollView* m_vipPageView = nullptr;
};
