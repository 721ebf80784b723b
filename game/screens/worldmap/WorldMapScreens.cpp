#include "screens/worldmap/WorldMapScreens.h"

#include "framework/net/MIMainLayer.h"
#include "model/WorldMap.h"
#include "model/WorldMapItem.h"
#include "model/WorldMapItemCamp.h"
#include "model/WorldMapItemCity.h"
#include "model/WorldMapItemLair.h"
#include "model/WorldMapItemResource.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/worldmap/MapItemCampPopupLayer.h"
#include "screens/worldmap/MapItemCityPopupLayer.h"
#include "screens/worldmap/MapItemEmptyLandPopupLayer.h"
#include "screens/worldmap/MapItemLairPopupLayer.h"
#include "screens/worldmap/MapItemResourcePopupLayer.h"
#include "screens/worldmap/MapItemSavePopupLayer.h"
#include "screens/worldmap/WorldMapMainLayer.h"

namespace {

// The window of the map on show, which a cell popup acts on; null elsewhere.
WorldMap* shownWindow()
{
    auto* map = dynamic_cast<WorldMapMainLayer*>(MIMainLayer::getCurrentMainLayer());
    return map != nullptr ? map->getWorldMap() : nullptr;
}

}  // namespace

void registerWorldMapScreens()
{
    ScreenSeams::setMainLayer(ScreenNames::kWorldMapMainLayer, [](int32_t, CCObject* object) -> MILayer* {
        auto* window = dynamic_cast<WorldMap*>(object);
        return window != nullptr ? WorldMapMainLayer::create(window) : nullptr;
    });
    ScreenSeams::setPopup(ScreenNames::kMapItemEmptyLandPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        return MapItemEmptyLandPopupLayer::create(shownWindow(), dynamic_cast<WorldMapItem*>(object));
    });
    ScreenSeams::setPopup(ScreenNames::kMapItemResourcePopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        return MapItemResourcePopupLayer::create(shownWindow(), dynamic_cast<WorldMapItemResource*>(object));
    });
    ScreenSeams::setPopup(ScreenNames::kMapItemLairPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        return MapItemLairPopupLayer::create(shownWindow(), dynamic_cast<WorldMapItemLair*>(object));
    });
    ScreenSeams::setPopup(ScreenNames::kMapItemCityPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        return MapItemCityPopupLayer::create(dynamic_cast<WorldMapItemCity*>(object));
    });
    ScreenSeams::setPopup(ScreenNames::kMapItemCampPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        return MapItemCampPopupLayer::create(dynamic_cast<WorldMapItemCamp*>(object));
    });
    ScreenSeams::setPopup(ScreenNames::kMapItemSavePopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        return MapItemSavePopupLayer::create(dynamic_cast<WorldMapItem*>(object));
    });
}
