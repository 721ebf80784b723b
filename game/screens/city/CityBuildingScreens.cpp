/*
 * Registers a popup factory for each of these building screens, so that a caller needs only the
 * name, a number and an object. The callbacks keep no state between calls. Some refuse building
 * ids they do not serve, some ignore both arguments, and the last two cast the object to the type
 * their popup works on.
 */
#include "screens/city/CityBuildingScreens.h"

#include "data/city/Research.h"
#include "data/troops/Troop.h"
#include "screens/city/buildings/MyCityResourcePopupLayer.h"
#include "screens/city/buildings/MyCityStorageHousePopupLayer.h"
#include "screens/city/buildings/MyCityWorkerPopupLayer.h"
#include "screens/city/research/MyCityAcademyPopupLayer.h"
#include "screens/city/research/ResearchDetailPopupLayer.h"
#include "screens/city/troops/MyCityBarrackPopupLayer.h"
#include "screens/city/troops/MyCityDefenceCenterPopupLayer.h"
#include "screens/city/troops/MyCityHospitalPopupLayer.h"
#include "screens/city/troops/TroopTrainPopupLayer.h"
#include "screens/city/war/MyCityHallOfWarPopupLayer.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

void registerCityBuildingScreens()
{
    ScreenSeams::setPopup(ScreenNames::kMyCityResourcePopupLayer,
                          [](int32_t buildingId, CCObject*) -> MIPopupLayer* {
                              // The id is checked before anything is created: 1, 3 and 4 pass,
                              // while 9 gives null here although the worker popup below accepts
                              // it.
                              if (buildingId != 1 && buildingId != 3 && buildingId != 4) return nullptr;
                              return MyCityResourcePopupLayer::create(buildingId);
                          });
    // From here to the hall of war the callbacks drop both arguments, because these popups' create
    // takes none; the building id a caller passes has no effect on them.
    ScreenSeams::setPopup(
        ScreenNames::kMyCityDefenceCenterPopupLayer,
        [](int32_t, CCObject*) -> MIPopupLayer* { return MyCityDefenceCenterPopupLayer::create(); });
    ScreenSeams::setPopup(ScreenNames::kMyCityAcademyPopupLayer, [](int32_t, CCObject*) -> MIPopupLayer* {
        return MyCityAcademyPopupLayer::create();
    });
    ScreenSeams::setPopup(
        ScreenNames::kMyCityStorageHousePopupLayer,
        [](int32_t, CCObject*) -> MIPopupLayer* { return MyCityStorageHousePopupLayer::create(); });
    ScreenSeams::setPopup(ScreenNames::kMyCityBarrackPopupLayer, [](int32_t, CCObject*) -> MIPopupLayer* {
        return MyCityBarrackPopupLayer::create();
    });
    ScreenSeams::setPopup(ScreenNames::kMyCityHospitalPopupLayer, [](int32_t, CCObject*) -> MIPopupLayer* {
        return MyCityHospitalPopupLayer::create();
    });
    ScreenSeams::setPopup(ScreenNames::kMyCityHallOfWarPopupLayer, [](int32_t, CCObject*) -> MIPopupLayer* {
        return MyCityHallOfWarPopupLayer::create();
    });
    ScreenSeams::setPopup(ScreenNames::kMyCityWorkerPopupLayer,
                          [](int32_t buildingId, CCObject*) -> MIPopupLayer* {
                              // These are the ids of the resource popup plus 9. The two lists are
                              // separate, so a new id for both popups has to be added in both
                              // places.
                              if (buildingId != 1 && buildingId != 3 && buildingId != 4 && buildingId != 9)
                                  return nullptr;
                              return MyCityWorkerPopupLayer::create(buildingId);
                          });
    ScreenSeams::setPopup(
        ScreenNames::kTroopTrainPopupLayer, [](int32_t mode, CCObject* troop) -> MIPopupLayer* {
            // The mode is folded to two values: 1 stays 1, and anything else, such as 0, 2 or -1,
            // becomes 0. An object that is not a Troop arrives as null.
            return TroopTrainPopupLayer::create(mode == 1 ? 1 : 0, dynamic_cast<Troop*>(troop));
        });
    ScreenSeams::setPopup(ScreenNames::kResearchDetailPopupLayer,
                          [](int32_t, CCObject* research) -> MIPopupLayer* {
                              // The value is ignored; the popup depends on the object alone, which
                              // is null when it is not a Research.
                              return ResearchDetailPopupLayer::create(dynamic_cast<Research*>(research));
                          });
}
