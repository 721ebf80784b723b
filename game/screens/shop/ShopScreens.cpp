#include "screens/shop/ShopScreens.h"

#include "data/ShopGroup.h"
#include "screens/main/ScreenSeams.h"
#include "screens/shop/GemMerchantPopupLayer.h"
#include "screens/shop/PurchasePopupLayer.h"

void registerShopScreens()
{
    ScreenSeams::setPopup("PurchasePopupLayer", [](int32_t useNow, CCObject* group) -> MIPopupLayer* {
        return PurchasePopupLayer::createWithShopGroup(dynamic_cast<ShopGroup*>(group), useNow != 0);
    });
    ScreenSeams::setPopup("GemMerchantPopupLayer", [](int32_t, CCObject*) -> MIPopupLayer* {
        return GemMerchantPopupLayer::create();
    });
}
