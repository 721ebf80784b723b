#include "screens/city/CityMainScreens.h"

#include "screens/city/MyCityMainLayer.h"
#include "screens/main/ScreenSeams.h"

void registerCityMainScreens()
{
    ScreenSeams::setMainLayer("MyCityMainLayer",
                              [](int32_t, CCObject*) -> MILayer* { return MyCityMainLayer::create(); });
}
