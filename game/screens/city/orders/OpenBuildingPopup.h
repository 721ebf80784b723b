#pragma once

#include <cstdint>

class MIPopupLayer;

// What a touch on a building opens: outside the city only the switch to the city; there, for a
// building not built yet its speed-up or level-up popup or the reason it cannot be built, else
// the building's query or popup. The popups come through the screen seams by class name:
// "SpeedUpPopupLayer" (value building id, object its build order), "BuildingLevelUpPopupLayer"
// (value building id) and one per building kind (value building id).
void openBuildingPopup(int32_t buildingId, MIPopupLayer* parent);
