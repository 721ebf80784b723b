#include "screens/city/CityMainScreens.h"

#include "screens/city/MyCityMainLayer.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

void registerCityMainScreens()
{
    ScreenSeams::setMainLayer(ScreenNames::kMyCityMainLayer,
                              [](int32_t, CCObject*) -> MILayer* { return MyCityMainLayer::create(); });
}
