#include "screens/worldmap/WorldMapScreens.h"

#include "model/WorldMap.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/worldmap/WorldMapMainLayer.h"

void registerWorldMapScreens()
{
    ScreenSeams::setMainLayer(ScreenNames::kWorldMapMainLayer, [](int32_t, CCObject* object) -> MILayer* {
        auto* window = dynamic_cast<WorldMap*>(object);
        return window != nullptr ? WorldMapMainLayer::create(window) : nullptr;
    });
}
