#include "screens/shop/ShopScreens.h"

#include "core/CCArray.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/shop/GemMerchantPopupLayer.h"
#include "screens/shop/PurchaseItemListLayer.h"
#include "screens/shop/PurchaseItemTableView.h"
#include "screens/shop/PurchasePopupLayer.h"

namespace {

ShopGroup* groupOf(int32_t type)
{
    return Shop::sharedShop()->getShopGroup(type);
}

// The group's items for use at once, as the speed-up popup shows them.
CCNode* createItemList(const ScreenSeams::Place& place, int32_t groupType, CCObject*)
{
    ShopGroup* group = groupOf(groupType);
    if (group == nullptr) return nullptr;
    return PurchaseItemListLayer::create(group, true, place.rect, place.touchPriority, place.parent);
}

// The group's rows, as many to a view as the shop shows; the caller sets the data.
CCNode* createItemTable(const ScreenSeams::Place& place, int32_t groupType, CCObject*)
{
    ShopGroup* group = groupOf(groupType);
    if (group == nullptr) return nullptr;
    return PurchaseItemTableView::create(group, false, place.rect, 4.05f, place.touchPriority, place.parent);
}

}  // namespace

void registerShopScreens()
{
    // Object: one shop group, or the shop's tabs as a list of groups.
    ScreenSeams::setPopup(
        ScreenNames::kPurchasePopupLayer, [](int32_t flags, CCObject* object) -> MIPopupLayer* {
            const bool useNow = (flags & ScreenNames::kPurchaseUseNow) != 0;
            if (auto* groups = dynamic_cast<CCArray*>(object))
                return PurchasePopupLayer::create(groups, useNow);
            PurchasePopupLayer* popup =
                PurchasePopupLayer::createWithShopGroup(dynamic_cast<ShopGroup*>(object), useNow);
            if (popup != nullptr && (flags & ScreenNames::kPurchaseVipPage) != 0) popup->setShowVipPage();
            return popup;
        });
    ScreenSeams::setPopup(ScreenNames::kGemMerchantPopupLayer, [](int32_t, CCObject*) -> MIPopupLayer* {
        return GemMerchantPopupLayer::create();
    });
    ScreenSeams::setPiece(ScreenNames::kPurchaseItemListLayer, createItemList);
    ScreenSeams::setPiece(ScreenNames::kPurchaseItemTableView, createItemTable);
}
