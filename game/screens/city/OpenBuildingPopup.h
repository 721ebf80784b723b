#pragma once

#include <cstdint>
#include <functional>

class MIPopupLayer;

// What a touch on a building opens: outside the city only the switch to the city; there, for a
// building not built yet its speed-up or level-up popup or the reason it cannot be built, else
// the building's query or popup.
void openBuildingPopup(int32_t buildingId, MIPopupLayer* parent);

// The building popups of later screens. Each logs "not built yet: <screen>" and shows nothing
// until its screen registers a factory; an empty function puts the log back.
class BuildingPopupSeams
{
public:
    // The popup of a built building (id) or, with notBuilt set, of a building not built yet;
    // autoreleased and not yet shown, null shows nothing.
    using BuildingPopup = std::function<MIPopupLayer*(int32_t buildingId, bool notBuilt)>;

    static void setBuildingPopup(BuildingPopup factory);
    static MIPopupLayer* createBuildingPopup(int32_t buildingId, bool notBuilt);
};
