#include "screens/shop/ShopScreens.h"

#include "core/CCArray.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/MINode.h"
#include "scene/CCLayer.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/shop/GemMerchantPopupLayer.h"
#include "screens/shop/PurchaseItemListLayer.h"
#include "screens/shop/PurchaseItemTableView.h"
#include "screens/shop/PurchasePopupLayer.h"

namespace {

CCNode* createItemList(int32_t groupType, CCObject* object)
{
    // Laid out in the host popup, as the speed-up popup frames it, at the host's touch priority: the
    // rows' buttons take it when they are made, and below the popup's they would never be touched.
    // Handed over free for the caller to add.
    auto* host = dynamic_cast<CCLayer*>(object);
    Shop* shop = Shop::sharedShop();
    ShopGroup* group = shop != nullptr ? shop->getShopGroup(groupType) : nullptr;
    if (host == nullptr || group == nullptr) return nullptr;
    const float s = 0.9f * BrennmarPopupLayer::getAspectScale();
    PurchaseItemListLayer* list =
        PurchaseItemListLayer::create(group, true, CCRect(0.5f, 0.5f, s, 0.9f), host->getTouchPriority(), host);
    if (list != nullptr) list->removeFromParentAndCleanup(false);
    return list;
}

// The rows of the shop group of the value filling the whole of the object, a node already laid
// out (at its touch priority when it is a widget), as many to a view as the shop shows; the caller sets
// the data.
CCNode* createItemTable(int32_t groupId, CCObject* object)
{
    auto* page = dynamic_cast<CCNode*>(object);
    Shop* shop = Shop::sharedShop();
    ShopGroup* group = shop != nullptr ? shop->getShopGroup(groupId) : nullptr;
    if (page == nullptr || group == nullptr) return nullptr;
    auto* widget = dynamic_cast<MINode*>(page);
    PurchaseItemTableView* table = PurchaseItemTableView::create(group, false, CCRect(0.5f, 0.5f, 1.0f, 1.0f), 4.05f,
                                                                 widget != nullptr ? widget->getTouchPriority() : 0, page);
    if (table != nullptr) table->removeFromParentAndCleanup(false);
    return table;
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
    ScreenSeams::setNode(ScreenNames::kPurchaseItemListLayer, createItemList);
    ScreenSeams::setNode(ScreenNames::kPurchaseItemTableView, createItemTable);
}
