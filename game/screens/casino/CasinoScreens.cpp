/*
 * Registers the factory of the casino's table choice popup under its name; the factory ignores
 * both arguments it is given.
 */
#include "screens/casino/CasinoScreens.h"

#include "screens/casino/MyCityCasinoSelectMultiPopupLayer.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

void registerCasinoScreens()
{
    ScreenSeams::setPopup(
        ScreenNames::kMyCityCasinoSelectMultiPopupLayer,
        [](int32_t, CCObject*) -> MIPopupLayer* { return MyCityCasinoSelectMultiPopupLayer::create(); });
}
