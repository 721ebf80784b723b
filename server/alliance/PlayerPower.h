#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "service/ResourceList.h"

struct ServerPlayer;

// A player's power as his own client reckons it from his login record: the root of his troops'
// scores (at home, away and wounded), then his buildings, hero skill points, researches and worn
// gear, each by the bundle's factors. Others see the same figure in his summaries.
class PlayerPower
{
public:
    // From "gamedata.xml", "troops.xml" and "gears.xml"; what cannot be read counts nothing.
    static PlayerPower read(const ResourceList& resources);

    int64_t of(const ServerPlayer& player) const;

private:
    int64_t m_buildingFactor = 0;
    int64_t m_skillPointFactor = 0;
    int64_t m_researchFactor = 0;
    int32_t m_gearFactorA = 0;
    int32_t m_gearFactorB = 0;
    int32_t m_gearFactorC = 0;
    // Skill points a hero holds in all at each level, from level 1.
    std::vector<int64_t> m_skillPointTotals;
    std::map<int32_t, int64_t> m_troopScores;
    std::map<int32_t, int32_t> m_gearLevels;
};
