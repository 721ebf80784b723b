/*
 * Registers the city's HUD and several of its popups with the screen seams. Each callback checks
 * or casts what the caller passed and then calls the screen's create. Two entries differ: one
 * performs an action and hands back no layer, and the level-up entry serves both buildings and
 * research.
 */
#include "screens/city/CityPopupScreens.h"

#include "data/city/Research.h"
#include "core/CCArray.h"
#include "data/city/ResearchData.h"
#include "model/orders/PendingOrder.h"
#include "screens/city/orders/BuildingLevelUpPopupLayer.h"
#include "screens/city/hud/MyCityForegroundLayer.h"
#include "screens/city/war/MyCityPrisonPopupLayer.h"
#include "screens/city/war/MyCityStrongholdPopupLayer.h"
#include "screens/city/orders/OpenBuildingPopup.h"
#include "screens/city/orders/SpeedUpPopupLayer.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

void registerCityPopupScreens()
{
    // The HUD covers the whole of its main layer, at its own touch priority.
    ScreenSeams::setPiece(ScreenNames::kMyCityForegroundLayer,
                          [](const ScreenSeams::Place& place, int32_t, CCObject*) -> CCNode* {
                              return MyCityForegroundLayer::create(place.parent);
                          });
    ScreenSeams::setPopup(ScreenNames::kOpenBuildingPopup, [](int32_t building, CCObject* object) -> MIPopupLayer* {
        // openBuildingPopup does the work itself, so there is no layer to return. The object is
        // passed on as a popup, or as null when it is something else.
        openBuildingPopup(building, dynamic_cast<MIPopupLayer*>(object));
        return nullptr;
    });
    ScreenSeams::setPopup(
        ScreenNames::kBuildingLevelUpPopupLayer, [](int32_t value, CCObject* object) -> MIPopupLayer* {
            // The sign of the value picks the kind: 5 means building 5, while -1 leads to the
            // research branch, which takes its id from the object.
            if (value >= 0)
                return BuildingLevelUpPopupLayer::create(BuildingLevelUpPopupLayer::kBuilding, value);
            auto* data = dynamic_cast<ResearchData*>(object);
            Research* research = data != nullptr ? data->getResearch() : nullptr;
            // This covers both an object that is not ResearchData and data without a Research.
            if (research == nullptr) return nullptr;
            return BuildingLevelUpPopupLayer::create(BuildingLevelUpPopupLayer::kResearch, research->getId());
        });
    ScreenSeams::setPopup(ScreenNames::kSpeedUpPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        auto* order = dynamic_cast<PendingOrder*>(object);
        // The popup is made for one particular order, so without it none is created.
        return order != nullptr ? SpeedUpPopupLayer::create(order) : nullptr;
    });
    ScreenSeams::setPopup(ScreenNames::kMyCityStrongholdPopupLayer, [](int32_t, CCObject*) -> MIPopupLayer* {
        return MyCityStrongholdPopupLayer::create();
    });
    ScreenSeams::setPopup(ScreenNames::kMyCityPrisonPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        // A missing object, or one of another type, reaches create as null.
        return MyCityPrisonPopupLayer::create(dynamic_cast<CCArray*>(object));
    });
}
