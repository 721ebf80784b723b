/*
 * Fills the table of screen factories through which the map's scene and popups are opened by name.
 * Each factory gets a number and an object from the caller and casts the object to the type its
 * screen needs; an object of another type becomes null. The popups for land, resources and lairs
 * also get the window of the map on show, looked up when the popup opens and not when it is
 * registered.
 */
#include "screens/worldmap/WorldMapScreens.h"

#include "framework/net/MIMainLayer.h"
#include "model/map/WorldMap.h"
#include "model/map/WorldMapItem.h"
#include "model/map/WorldMapItemCamp.h"
#include "model/map/WorldMapItemCity.h"
#include "model/map/WorldMapItemLair.h"
#include "model/map/WorldMapItemResource.h"
#include "protocol/army/ProtocolArmyQueryRallyStatus.h"
#include "protocol/city/ProtocolBuildingQueryWonderGarrison.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/worldmap/MapItemCampPopupLayer.h"
#include "screens/worldmap/MapItemCityPopupLayer.h"
#include "screens/worldmap/ArmyListPopupLayer.h"
#include "screens/worldmap/ArmySlotPopupLayer.h"
#include "screens/worldmap/AttackPreparePopupLayer.h"
#include "screens/worldmap/MapItemEmptyLandPopupLayer.h"
#include "screens/worldmap/MapItemLairPopupLayer.h"
#include "screens/worldmap/MapItemResourcePopupLayer.h"
#include "screens/worldmap/MapItemSavePopupLayer.h"
#include "screens/worldmap/RallyOptionPopupLayer.h"
#include "screens/worldmap/WorldMapMainLayer.h"

namespace {

// The window of the map on show, which a cell popup acts on; null elsewhere.
WorldMap* shownWindow()
{
    // The cast gives null both when there is no main layer and when another scene is current.
    auto* map = dynamic_cast<WorldMapMainLayer*>(MIMainLayer::getCurrentMainLayer());
    return map != nullptr ? map->getWorldMap() : nullptr;
}

// The slots of the rally or of the wonder's garrison as their query's reply holds them.
MIPopupLayer* armySlotsOf(CCObject* reply)
{
    // The reply's type tells which slots are meant. A rally passes its army along; a wonder's
    // garrison has none to pass, so null goes in its place. Any other object, or null, yields no
    // popup.
    if (auto* rally = dynamic_cast<ProtocolArmyQueryRallyStatus*>(reply))
        return ArmySlotPopupLayer::create(rally->getArmy(), rally->getRallySize(), rally->getRallySizeMax(),
                                          rally->getSlots());
    if (auto* wonder = dynamic_cast<ProtocolBuildingQueryWonderGarrison*>(reply))
        return ArmySlotPopupLayer::create(nullptr, wonder->getGarrisonSize(), wonder->getGarrisonSizeMax(),
                                          wonder->getSlots());
    return nullptr;
}

}  // namespace

// Has to run before the first of these names is asked for. The lambdas capture nothing, so they
// hold no scene or window alive.
void registerWorldMapScreens()
{
    ScreenSeams::setMainLayer(ScreenNames::kWorldMapMainLayer, [](int32_t, CCObject* object) -> MILayer* {
        auto* window = dynamic_cast<WorldMap*>(object);
        // WorldMapMainLayer::create retains the window without a check, so a missing or wrong
        // object has to be stopped here and gives a null layer.
        return window != nullptr ? WorldMapMainLayer::create(window) : nullptr;
    });
    ScreenSeams::setPopup(ScreenNames::kMapItemEmptyLandPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        // Takes any kind of map item, unlike the resource and lair factories below, which narrow
        // the object to their own class.
        return MapItemEmptyLandPopupLayer::create(shownWindow(), dynamic_cast<WorldMapItem*>(object));
    });
    ScreenSeams::setPopup(ScreenNames::kMapItemResourcePopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        return MapItemResourcePopupLayer::create(shownWindow(), dynamic_cast<WorldMapItemResource*>(object));
    });
    ScreenSeams::setPopup(ScreenNames::kMapItemLairPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        return MapItemLairPopupLayer::create(shownWindow(), dynamic_cast<WorldMapItemLair*>(object));
    });
    // City and camp popups need only their item, so they do not depend on which scene is on show.
    ScreenSeams::setPopup(ScreenNames::kMapItemCityPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        return MapItemCityPopupLayer::create(dynamic_cast<WorldMapItemCity*>(object));
    });
    ScreenSeams::setPopup(ScreenNames::kMapItemCampPopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        return MapItemCampPopupLayer::create(dynamic_cast<WorldMapItemCamp*>(object));
    });
    // Keeps to the common item class, so a city, a lair or vacant land can all be passed.
    ScreenSeams::setPopup(ScreenNames::kMapItemSavePopupLayer, [](int32_t, CCObject* object) -> MIPopupLayer* {
        return MapItemSavePopupLayer::create(dynamic_cast<WorldMapItem*>(object));
    });
    // Value: the march kind; object: its target. The rally option, when there is one, is chosen
    // in the rally options.
    ScreenSeams::setPopup(ScreenNames::kAttackPreparePopupLayer, [](int32_t kind, CCObject* object) -> MIPopupLayer* {
        // The caller's number and object leave no room for the extra argument, so it is derived
        // from the march kind.
        return AttackPreparePopupLayer::create(kind, object, AttackPreparePopupLayer::defaultExtra(kind));
    });
    // The kind and the target are handed on as they came, without a cast, so the popup itself has
    // to deal with the target's type.
    ScreenSeams::setPopup(ScreenNames::kRallyOptionPopupLayer, [](int32_t kind, CCObject* object) -> MIPopupLayer* {
        return RallyOptionPopupLayer::create(kind, object);
    });
    // Value: 1 when opened from the city.
    ScreenSeams::setPopup(ScreenNames::kArmyListPopupLayer, [](int32_t cityFlag, CCObject*) -> MIPopupLayer* {
        // The map's own cells pass 0 here when the player taps his camp.
        return ArmyListPopupLayer::create(cityFlag);
    });
    // Object: the rally status or wonder garrison reply.
    ScreenSeams::setPopup(ScreenNames::kArmySlotPopupLayer,
                          [](int32_t, CCObject* object) -> MIPopupLayer* { return armySlotsOf(object); });
}
