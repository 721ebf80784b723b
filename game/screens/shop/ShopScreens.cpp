#include "screens/shop/ShopScreens.h"

#include "core/CCArray.h"
#include "data/ShopGroup.h"
#include "screens/main/ScreenSeams.h"
#include "screens/shop/GemMerchantPopupLayer.h"
#include "screens/shop/PurchasePopupLayer.h"

void registerShopScreens()
{
    // Object: one shop group, or the shop's tabs as a list of groups.
    ScreenSeams::setPopup("PurchasePopupLayer", [](int32_t useNow, CCObject* object) -> MIPopupLayer* {
        if (auto* groups = dynamic_cast<CCArray*>(object)) return PurchasePopupLayer::create(groups, useNow != 0);
        return PurchasePopupLayer::createWithShopGroup(dynamic_cast<ShopGroup*>(object), useNow != 0);
    });
    ScreenSeams::setPopup("GemMerchantPopupLayer", [](int32_t, CCObject*) -> MIPopupLayer* {
        return GemMerchantPopupLayer::create();
    });
}
