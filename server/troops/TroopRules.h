#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "city/BuildingRules.h"
#include "wire/WireFrames.h"

// What training one troop of each kind costs, as the bundle's troops file says.
class TroopRules
{
public:
    struct Troop
    {
        std::string type;           // "warrior", ... "defence" (traps, built over time)
        BuildingRules::Level cost;  // for one troop
    };

    // Empty when the file cannot be read; troops with malformed costs are left out.
    static TroopRules parse(const WireBytes& troopsFile);

    // Null for a troop the file does not have.
    const Troop* troop(int32_t id) const;
    // Per mille of a troop's food, silver and ore cost that healing one of its wounded costs.
    int64_t healCostRatio() const { return m_healCostRatio; }

private:
    std::map<int32_t, Troop> m_troops;
    int64_t m_healCostRatio = 0;
};
