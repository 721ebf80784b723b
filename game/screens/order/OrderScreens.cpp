/*
 * Registers the pending order list as a piece and the help popup as a popup, each by name.
 */
#include "screens/order/OrderScreens.h"

#include "core/CCArray.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/order/PendingOrderHelpPopupLayer.h"
#include "screens/order/PendingOrderLayer.h"

void registerOrderScreens()
{
    ScreenSeams::setPiece(ScreenNames::kPendingOrderLayer,
                          [](const ScreenSeams::Place& place, int32_t, CCObject*) -> CCNode* {
                              // The place's touch priority is not passed on to the list.
                              return PendingOrderLayer::create(place.rect, place.parent);
                          });
    ScreenSeams::setPopup(ScreenNames::kPendingOrderHelpPopupLayer,
                          [](int32_t, CCObject* requests) -> MIPopupLayer* {
                              // The popup retains the array at once, so callers must pass a real
                              // CCArray.
                              return PendingOrderHelpPopupLayer::create(dynamic_cast<CCArray*>(requests));
                          });
}
