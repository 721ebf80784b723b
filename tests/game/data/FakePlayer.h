/*
 * Stands in for a player wherever code asks for levels, effect totals or troop counts through the
 * lookup interface. Tests fill the public maps directly, and the overrides only read them.
 */
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "data/city/PlayerLookup.h"

// A player made of a few levels, effect totals and troop counts; anything unset is 0.
class FakePlayer : public PlayerLookup
{
public:
    int32_t getBuildingLevel(int32_t id) const override { return find(buildings, id); }
    int32_t getResearchLevel(int32_t id) const override { return find(researches, id); }
    int32_t getEffectValue(int32_t type) const override { return find(effects, type); }
    bool hasResearchEffect(int32_t type, int32_t param) const override
    {
        // Type and param must both match one stored pair; the effect totals are not consulted.
        return researchEffects.count({type, param}) != 0;
    }
    int32_t getTroopCount(int32_t id) const override { return find(troops, id); }

    std::map<int32_t, int32_t> buildings;
    std::map<int32_t, int32_t> researches;
    std::map<int32_t, int32_t> effects;
    std::set<std::pair<int32_t, int32_t>> researchEffects;
    std::map<int32_t, int32_t> troops;

private:
    static int32_t find(const std::map<int32_t, int32_t>& values, int32_t key)
    {
        // Looking up with find leaves the map unchanged, whereas operator[] would insert a 0 and
        // cannot be used on a const map.
        auto found = values.find(key);
        return found != values.end() ? found->second : 0;
    }
};
