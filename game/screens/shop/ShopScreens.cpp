#include "screens/shop/ShopScreens.h"

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/shop/GemMerchantPopupLayer.h"
#include "screens/shop/PurchaseItemListLayer.h"
#include "screens/shop/PurchaseItemTableView.h"
#include "screens/shop/PurchasePopupLayer.h"

namespace {

CCNode* createItemList(int32_t useNow, CCObject* object)
{
    // Laid out at the size the speed-up popup gives it (its frame in a window-sized popup), then
    // handed over free for the caller to place and add.
    auto* window = new CCNode();
    window->setContentSize(CCDirector::sharedDirector()->getWinSize());
    const float s = 0.9f * BrennmarPopupLayer::getAspectScale();
    PurchaseItemListLayer* list = PurchaseItemListLayer::create(dynamic_cast<ShopGroup*>(object), useNow != 0,
                                                                CCRect(0.5f, 0.5f, s, 0.9f), 0, window);
    if (list != nullptr) list->removeFromParentAndCleanup(false);
    window->release();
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
