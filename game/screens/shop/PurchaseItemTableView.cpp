/*
 * Fills the rows of one shop group and turns a press on a row's button into a payment, a hand-over
 * to the host, a use or a purchase. createCellItems makes the children that a cell keeps and tags
 * them; fillCell finds them by tag, rewrites their texts and replaces the background and icons.
 * The shop item travels to onActionButton as the user object of the button's menu item, so a
 * reused cell acts on the item it was last filled with. The group's type and currency steer both
 * the look and the action, so m_group must be set before a row is filled. Held and bought counts
 * are read from the shared Player during filling and show changes only when the row is filled
 * again.
 */
#include "screens/shop/PurchaseItemTableView.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/items/Item.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "data/items/ShopItem.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "model/GamePlatformBridge.h"
#include "model/Player.h"
#include "model/alliance/Alliance.h"
#include "protocol/items/ProtocolPurchase.h"
#include "protocol/items/ProtocolUseItem.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/TextOf.h"

namespace {

constexpr int32_t kRealMoney = 800500;
constexpr int32_t kCurrencyItemType = 1;
constexpr int32_t kGoldCardItemType = 13;
// Group types whose items, in use-now mode, go to the host layer instead of being used or bought
// here.
constexpr int32_t kSpeedUpGroups[] = {10, 22, 23};
constexpr ccColor3B kWhite{255, 255, 255};
constexpr ccColor3B kDescriptionColour{89, 122, 32};
constexpr ccColor3B kRealMoneyPriceColour{97, 113, 182};
constexpr const char* kButtonImage = "bg_button_2.png";

// Gives -1 for a shop item without an item, so it counts as "not a currency item": in use-now mode
// such a row is labelled "purchase_and_use".
int32_t itemType(const ShopItem* shopItem)
{
    return shopItem->getItem() != nullptr ? shopItem->getItem()->getType() : -1;
}

}  // namespace

PurchaseItemTableView::~PurchaseItemTableView()
{
    if (m_group != nullptr) m_group->release();
}

PurchaseItemTableView* PurchaseItemTableView::create(ShopGroup* group, bool useNow,
                                                     const CCRect& relativeRect, float visibleRows,
                                                     int touchPriority, CCNode* parent)
{
    auto* table = new PurchaseItemTableView();
    // Group and mode are set before place is called, because fillCell reads m_group without a null
    // check.
    table->setShopGroup(group);
    table->m_useNow = useNow;
    return place(table, relativeRect, visibleRows, touchPriority, parent);
}

void PurchaseItemTableView::setShopGroup(ShopGroup* group)
{
    // Retaining first keeps the group alive when the same one is set again and the table holds its
    // last reference.
    if (group != nullptr) group->retain();
    if (m_group != nullptr) m_group->release();
    m_group = group;
}

void PurchaseItemTableView::createCellItems(CCTableViewCell* cell, CCArray*)
{
    // Widths are fractions of the cell for images drawn at the given height fractions. The
    // description gets what icon and button leave: with w = 0.15 and k = 0.2, s is 0.185 and a is
    // 0.57, so the text runs from 0.195 to 0.765 and the button from 0.775 to 0.975.
    const float w = imageWidthRatio("frame_quality_0.png", 0.9f, cell);
    const float t = imageWidthRatio("bg_text_1.png", 0.3f, cell);
    const float k = imageWidthRatio(kButtonImage, 0.45f, cell);
    const float s = w + 0.035f;
    const float a = 0.92f - w - k;

    MISprite* nameBackground = MISprite::create("bg_text_1.png", CCRect(s + t / 2, 0.725f, t, 0.3f), cell, 0);
    cell->addChild(nameBackground, 1);
    MILabelTTF* name = MILabelTTF::create("", 0.2f, CCRect(s + t / 2 + 0.01f, 0.725f, t, 0.3f), cell, 0, 0, 1);
    name->setColor(kWhite);
    name->enableShadow();
    cell->addChild(name, 1, kNameTag);
    // The plate runs from 0.775 to 0.975 of the row. The price's box ends at 0.945, inside it, and
    // fillPrice centres the currency icon on the plate's left edge.
    MIScale9Sprite* priceBackground =
        MIScale9Sprite::create("bg_text_0.png", CCRect(0.875f, 0.725f, 0.2f, 0.3f), CCRect(11, 11, 29, 29), cell, 0);
    cell->addChild(priceBackground, 1, kPriceBackgroundTag);
    // Right-aligned in a row-wide box: the price ends at the row's right part.
    MILabelTTF* price = MILabelTTF::create("", 0.21f, CCRect(0.445f, 0.725f, 1.0f, 0.3f), cell, 0, 2, 1);
    price->setColor(kWhite);
    cell->addChild(price, 1, kPriceTag);
    MILabelTTF* description =
        MILabelTTF::create("", 0.20125f, CCRect(s + a / 2 + 0.01f, 0.275f, a, 0.575f), cell, 0, 0, 1);
    description->setColor(kDescriptionColour);
    cell->addChild(description, 1, kDescriptionTag);
    ButtonLabelTTF* action = ButtonLabelTTF::create(
        kButtonImage, kButtonImage, "", CCRect(1 - k / 2 - 0.025f, 0.275f, k, 0.45f), getTouchPriority(),
        cell, this, menu_selector(PurchaseItemTableView::onActionButton));
    // Order 1, as for the other lasting children, keeps the button above the background that
    // fillCell adds anew at order 0.
    action->setZOrder(1);
    action->setTag(kActionTag);
}

// A true result also guarantees that getItem() is not null; nameText and onActionButton rely on
// this. Currency items are excluded, so they are bought even when the player has some.
bool PurchaseItemTableView::isHolding(const ShopItem* shopItem) const
{
    return m_useNow && shopItem->getItem() != nullptr &&
           Player::sharedPlayer()->getItemCount(shopItem->getItem()->getId()) >= 1 && itemType(shopItem) != kCurrencyItemType;
}

bool PurchaseItemTableView::isAllianceLocked(const ShopItem* shopItem) const
{
    if (m_group->getType() != Shop::kGroupAlliance) return false;
    // The alliance shop sets its alliance as the table's user object.
    auto* alliance = static_cast<Alliance*>(const_cast<PurchaseItemTableView*>(this)->getUserObject());
    // Reaching the required level is enough: level 3 opens an item requiring 3 and leaves one
    // requiring 4 locked. The user object must be set before alliance rows are filled.
    return alliance->getLevel() < shopItem->getRequirementFactor();
}

void PurchaseItemTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    // These children depend on the item, so they are rebuilt; without the removal a reused cell
    // would stack them. The price icon must go here because fillPrice returns early, adding none,
    // for real-money and held rows.
    cell->removeChildByTag(kBackgroundTag, true);
    cell->removeChildByTag(kIconTag, true);
    cell->removeChildByTag(kPriceIconTag, true);
    auto* shopItem = static_cast<ShopItem*>(item);
    auto* name = static_cast<MILabelTTF*>(cell->getChildByTag(kNameTag));
    auto* description = static_cast<MILabelTTF*>(cell->getChildByTag(kDescriptionTag));
    auto* action = static_cast<ButtonLabelTTF*>(cell->getChildByTag(kActionTag));
    const bool holding = isHolding(shopItem);

    const char* background = isAllianceLocked(shopItem) ? "bg_table_item_8.png" : "bg_table_item_0.png";
    cell->addChild(MIScale9Sprite::create(background, CCRect(0.5f, 0.5f, 1, 1), CCRect(48, 0, 86, 89), cell, 0), 0,
                   kBackgroundTag);
    const float w = imageWidthRatio("frame_quality_0.png", 0.9f, cell);
    if (Item* itemData = shopItem->getItem()) {
        MISprite* icon =
            MISprite::create(textOf(itemData->getBgImage()), CCRect(0.025f + w / 2, 0.5f, w, 0.9f), cell, 0);
        cell->addChild(icon, 1, kIconTag);
    }
    fillPrice(cell, shopItem, holding);
    name->setString(nameText(shopItem, holding).c_str());
    description->setString(descriptionText(shopItem).c_str());

    const char* key = "buy";
    // Outside the real-money and speed-up groups the label matches what onActionButton sends. In
    // use-now mode a count of 3 gives "use" and a count of 0 "purchase_and_use"; currency items
    // keep "buy".
    if (m_useNow && itemType(shopItem) != kCurrencyItemType) {
        const bool held = shopItem->getItem() != nullptr &&
                          Player::sharedPlayer()->getItemCount(shopItem->getItem()->getId()) >= 1;
        key = held ? "use" : "purchase_and_use";
    }
    action->setText(getString(key));
    action->getMenuItem()->setUserObject(shopItem);
    // The rectangle is taken while filling, so if the table moves, the button keeps the old one
    // until the row is filled again.
    action->getMenu()->setTouchRect(getWorldBoundingBox());
}

void PurchaseItemTableView::fillPrice(CCTableViewCell* cell, const ShopItem* shopItem, bool holding)
{
    auto* price = static_cast<MILabelTTF*>(cell->getChildByTag(kPriceTag));
    CCNode* priceBackground = cell->getChildByTag(kPriceBackgroundTag);
    const int32_t currency = m_group->getCurrency();
    // Tested before holding, so real-money rows show their price even for a held item. Since cells
    // are reused, each branch sets the visibility of both plate and label again.
    if (currency == kRealMoney) {
        priceBackground->setVisible(false);
        const char* key = Player::getPropertyKey(kRealMoney);
        price->setVisible(key[0] != '\0');
        price->setColor(kRealMoneyPriceColour);
        price->setString(safeFormat("%lld %s", static_cast<long long>(shopItem->getPrice()),
                                    textOf(Player::getPropertyDisplayName(kRealMoney)))
                             .c_str());
        return;
    }
    if (holding) {
        priceBackground->setVisible(false);
        price->setVisible(false);
        return;
    }
    const char* iconName = textOf(Player::getPropertyIconName(currency));
    const float iconWidth = imageWidthRatio(iconName, 0.45f, cell);
    MISprite* icon =
        MISprite::create(iconName, CCRect(m_priceIconX, m_priceIconY, iconWidth, 0.45f), cell, 0);
    cell->addChild(icon, 1, kPriceIconTag);
    priceBackground->setVisible(true);
    price->setVisible(true);
    price->setColor(kWhite);
    price->setString(safeFormat("%lld", static_cast<long long>(shopItem->getPrice())).c_str());
}

std::string PurchaseItemTableView::nameText(const ShopItem* shopItem, bool holding) const
{
    const char* displayName = shopItem->getDisplayName();
    Player* player = Player::sharedPlayer();
    // Holding comes first, so a held item shows its count in place of the alliance level or daily
    // limit.
    if (holding) {
        const int32_t held = player->getItemCount(shopItem->getItem()->getId());
        return safeFormat("%s%s", displayName, safeFormat(getString("current_holding"), held).c_str());
    }
    if (m_group->getType() == Shop::kGroupAlliance) {
        if (!isAllianceLocked(shopItem)) return displayName;
        return safeFormat("%s(Lv:%lld)", displayName,
                          static_cast<long long>(shopItem->getRequirementFactor()));
    }
    // A limit of -1 means unlimited and adds nothing to the name. Otherwise the purchases left are
    // shown: a limit of 5 with 2 bought gives 3.
    if (shopItem->getPurchaseLimitPerDay() == -1) return displayName;
    const int32_t bought = player->getPurchaseCount(shopItem->getId());
    const int32_t left = shopItem->getPurchaseLimitPerDay() - bought;
    return safeFormat("%s%s", displayName, safeFormat(getString("buy_limit"), left).c_str());
}

std::string PurchaseItemTableView::descriptionText(const ShopItem* shopItem) const
{
    Item* item = shopItem->getItem();
    if (item == nullptr) return "";
    const char* brief = item->getBriefText();
    if (m_group->getType() != Shop::kGroupRealMoneyToGold) return brief;
    // In the real-money group the brief is a format of the item's values.
    const int32_t bought = Player::sharedPlayer()->getPurchaseCount(shopItem->getId());
    // The gold card's brief takes two values, duration first and sub-parameter second; a
    // translated text must keep that order.
    if (item->getType() == kGoldCardItemType) {
        return safeFormat(brief, static_cast<long long>(item->getDuration()),
                          static_cast<long long>(item->getSubParam()));
    }
    // The first purchase shows the item's parameter, later ones its sub-parameter. With 600 and
    // 60, no purchase yet gives 600 plus the "for_once" text, and one purchase gives 60. A
    // sub-parameter of 0 or less leaves the description empty.
    if (bought < 1) {
        return safeFormat("%s%s", safeFormat(brief, static_cast<long long>(item->getParam())).c_str(),
                          getString("for_once"));
    }
    if (item->getSubParam() <= 0) return "";
    return safeFormat(brief, static_cast<long long>(item->getSubParam()));
}

// The order of the tests decides the action. Real money leaves through the platform first, then
// speed-up groups go to the host, and only after that does holding choose between use and
// purchase.
void PurchaseItemTableView::onActionButton(CCObject* sender)
{
    auto* shopItem = static_cast<ShopItem*>(static_cast<CCNode*>(sender)->getUserObject());
    if (m_group->getCurrency() == kRealMoney) {
        // Nothing is credited here: the gold arrives with the server's charge push.
        platformPay(shopItem);
        return;
    }
    const int32_t type = m_group->getType();
    const bool speedUpGroup =
        type == kSpeedUpGroups[0] || type == kSpeedUpGroups[1] || type == kSpeedUpGroups[2];
    // Comes before the holding test, so the host receives the item whether or not the player holds
    // it. The message goes to the current main layer, which must be the one that embeds the list.
    if (m_useNow && speedUpGroup) {
        MIMainLayer::getCurrentMainLayer()->handleMessageResult(1001, kUseSpeedUpMessageTag, shopItem);
        return;
    }
    if (isHolding(shopItem)) {
        auto* use = new ProtocolUseItem(shopItem->getItem(), 1);
        MI::sharedMI()->sendProtocol(use, true);
        return;
    }
    // Only items that were not used above get here. The flag is true under the condition that
    // gives the "purchase_and_use" label, so currency items are bought without being used.
    auto* purchase = new ProtocolPurchase(m_useNow && itemType(shopItem) != kCurrencyItemType);
    purchase->setShopItemId(shopItem->getId());
    MI::sharedMI()->sendProtocol(purchase, true);
}
