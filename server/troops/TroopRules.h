#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "city/BuildingRules.h"
#include "wire/WireFrames.h"

// What training, healing and scouting cost, as the bundle's troops file says.
class TroopRules
{
public:
    struct Troop
    {
        std::string type;           // "warrior", ... "defence" (traps, built over time)
        BuildingRules::Level cost;  // for one troop
        int64_t healDuration = 0;   // ms the hospital takes for one wounded
        bool unlockedAtStart = false;  // "initial_unlock" 1
    };

    // Empty when the file cannot be read; troops with malformed costs are left out. The
    // researches file names the research levels that unlock troops ("troop_unlock").
    static TroopRules parse(const WireBytes& troopsFile, const WireBytes& researchesFile = {});

    // Whether a player whose researches stand at these levels may train the troop: it is open
    // from the start, or the level one of his researches stands at unlocks it, as his client counts.
    bool unlocked(int32_t id, const std::vector<std::pair<int32_t, int32_t>>& researches) const;

    // Null for a troop the file does not have.
    const Troop* troop(int32_t id) const;
    // Per mille of a troop's food, silver and ore cost that healing one of its wounded costs.
    int64_t healCostRatio() const { return m_healCostRatio; }

    // The ore a scout costs against a place of `targetLevel`, from a city whose stronghold stands
    // at `stronghold`: dearer for a place above it.
    int64_t scoutCost(int32_t targetLevel, int32_t stronghold) const;
    // The scout's chance in thousandths, less for a place above the stronghold, with the
    // player's "scout_chance" effects; never below 0.
    int32_t scoutChance(int32_t targetLevel, int32_t stronghold, int64_t bonus) const;

private:
    std::map<int32_t, Troop> m_troops;
    // (research, level) -> the troops that level unlocks
    std::map<std::pair<int32_t, int32_t>, std::set<int32_t>> m_unlocks;
    int64_t m_healCostRatio = 0;
    int32_t m_scoutChanceBase = 0;
    int32_t m_scoutChanceLevelFactor = 0;
    int64_t m_scoutCostA = 0;
    int64_t m_scoutCostB = 0;
    int64_t m_scoutCostLevelDelta = 0;
};
