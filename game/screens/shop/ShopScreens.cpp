#include "screens/shop/ShopScreens.h"

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "data/ShopGroup.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/shop/GemMerchantPopupLayer.h"
#include "screens/shop/PurchaseItemListLayer.h"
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
}
