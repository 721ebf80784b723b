#pragma once

#include <cstdint>
#include <string>

#include "screens/common/ListTableView.h"
#include "screens/common/ScreenTags.h"

class ShopGroup;
class ShopItem;

// The rows of a shop group: item icon, name, price in the group's currency, description and one
// action button that pays through the channel platform, hands a speed-up item to the host, uses a
// held item or buys. For the alliance group the table's user object is the player's Alliance,
// whose level the rows compare with each item's requirement.
class PurchaseItemTableView : public ListTableView
{
public:
    static constexpr int kIconTag = 501010;
    static constexpr int kPriceIconTag = 501011;
    static constexpr int kDescriptionTag = 501012;
    static constexpr int kNameTag = 501013;
    static constexpr int kPriceTag = 501014;
    static constexpr int kPriceBackgroundTag = 501015;
    static constexpr int kActionTag = 501016;
    static constexpr int kBackgroundTag = 501017;
    // The host embedding the list (the speed-up popup) takes the chosen speed-up item with this
    // message tag and button 1001.
    static constexpr int kUseSpeedUpMessageTag = ScreenTag::kUseItemPrompt;

    PurchaseItemTableView() = default;
    ~PurchaseItemTableView() override;

    // Rows are the view height divided by the visible row count, which may be fractional. The
    // caller sets the data (the group's shop items).
    static PurchaseItemTableView* create(ShopGroup* group, bool useNow, const CCRect& relativeRect,
                                         float visibleRows, int touchPriority, CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode*, CCObject*) override {}

    void onActionButton(CCObject* sender);

    ShopGroup* getShopGroup() const { return m_group; }
    // Retains the new group and releases the old.
    void setShopGroup(ShopGroup* group);
    bool isUseNow() const { return m_useNow; }

private:
    // The player holds the item and may use it at once instead of buying.
    bool isHolding(const ShopItem* shopItem) const;
    bool isAllianceLocked(const ShopItem* shopItem) const;
    void fillPrice(CCTableViewCell* cell, const ShopItem* shopItem, bool holding);
    std::string nameText(const ShopItem* shopItem, bool holding) const;
    std::string descriptionText(const ShopItem* shopItem) const;

    ShopGroup* m_group = nullptr;
    bool m_useNow = false;
    float m_priceIconX = 0.775f;
    float m_priceIconY = 0.725f;
};
