#include "screens/order/OrderScreens.h"

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "framework/MIUtils.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/order/PendingOrderHelpPopupLayer.h"
#include "screens/order/PendingOrderLayer.h"

namespace {

CCNode* createPendingOrderLayer(int32_t, CCObject*)
{
    // The HUDs lay the list out on the whole window; a node of that size stands in for them.
    auto* window = new CCNode();
    window->setContentSize(CCDirector::sharedDirector()->getWinSize());
    auto* layer = new PendingOrderLayer();
    coverRelativeRect(layer, CCRect(0.225f, 0.5f, 0.45f, 0.4f), window);
    window->release();
    layer->init();
    layer->autorelease();
    return layer;
}

}  // namespace

void registerOrderScreens()
{
    ScreenSeams::setNode(ScreenNames::kPendingOrderLayer, createPendingOrderLayer);
    ScreenSeams::setPopup(ScreenNames::kPendingOrderHelpPopupLayer,
                          [](int32_t, CCObject* requests) -> MIPopupLayer* {
                              return PendingOrderHelpPopupLayer::create(dynamic_cast<CCArray*>(requests));
                          });
}
