/*
 * Registers the factory of the city main layer and stores an entry action for it when the value
 * carries one.
 */
#include "screens/city/CityMainScreens.h"

#include "screens/city/hud/MyCityMainLayer.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

void registerCityMainScreens()
{
    ScreenSeams::setMainLayer(ScreenNames::kMyCityMainLayer, [](int32_t value, CCObject*) -> MILayer* {
        if (value >= ScreenNames::kCityEnterActionBase) {
            // An offset of 12 gives kind 0 and value 12; 112 gives kind 1 and value 12.
            const int32_t action = value - ScreenNames::kCityEnterActionBase;
            MyCityMainLayer::setEnterAction(action / 100, action % 100);
        }
        return MyCityMainLayer::create();
    });
}
