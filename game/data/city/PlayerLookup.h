#pragma once

#include <cstdint>

// What the building, research and troop rules read of the current player. The player model
// answers through this, so that the tables can be checked against any set of levels.
class PlayerLookup
{
public:
    virtual ~PlayerLookup() = default;
    // The level of the player's building or research; 0 when the player has no record of it.
    virtual int32_t getBuildingLevel(int32_t buildingId) const = 0;
    virtual int32_t getResearchLevel(int32_t researchId) const = 0;
    // The player's total of an effect type, the active item boost included.
    virtual int32_t getEffectValue(int32_t effectType) const = 0;
    // Whether the current level of one of the player's researches grants the effect with the param.
    virtual bool hasResearchEffect(int32_t effectType, int32_t param) const = 0;
    // Units of the troop the player has; 0 when there is no record of it.
    virtual int32_t getTroopCount(int32_t troopId) const = 0;
};
