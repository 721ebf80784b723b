#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "service/ResourceList.h"

struct ServerPlayer;
class ShopRules;

// How long a march walks, as the march preparation reckons it: the bundle's march constants and
// troop speeds of "troops.xml", the "troop_speed" effects of its researches, hero skills, gear,
// gems and wonder titles, and the wonder's distance of "wonder_params.xml".
class MarchRules
{
public:
    static MarchRules read(const ResourceList& resources);

    // The march time between two cells for the slowest speed of the troops sent and the speed
    // bonus in thousandths, in ms; the wonder's for a target of -1, -1.
    int64_t marchTime(int32_t fromRow, int32_t fromColumn, int32_t toRow, int32_t toColumn, int32_t speed,
                      int32_t bonus) const;
    // The lowest speed among the groups sent with a count above 0; the scouts' without any.
    int32_t slowestSpeed(const std::vector<std::pair<int32_t, int32_t>>& troops) const;
    // The player's "troop_speed" total as his client sums it: his buildings, researches, hero
    // skills, worn gear with its gems, wonder title (-1 for none) and running item boost; nothing
    // while his army starves.
    int32_t speedBonus(const ServerPlayer& player, const ShopRules& city, int32_t wonderTitle, bool starving,
                       int64_t now) const;

private:
    int64_t timeForDistance(float distance, int32_t speed, int32_t bonus) const;

    int32_t m_numerator = 0;
    int32_t m_speedBase = 0;
    int32_t m_speedFactor = 0;
    int32_t m_scoutSpeed = 0;
    int32_t m_wonderDistance = 0;
    std::map<int32_t, int32_t> m_speeds;
    // (research, level) and wonder title -> troop speed bonus
    std::map<std::pair<int32_t, int32_t>, int32_t> m_researchBonus;
    std::map<int32_t, int32_t> m_titleBonus;
    // Gear kind -> its slot and the bonus at the lowest and highest quality; gem item -> bonus.
    struct GearSpeed
    {
        int32_t type = -1;
        bool speeds = false;
        int32_t least = 0;
        int32_t most = 0;
    };
    std::map<int32_t, GearSpeed> m_gearSpeed;
    int32_t m_qualityMax = 0;
    std::map<int32_t, int32_t> m_gemBonus;
    // Hero skill -> the levels that end each band and the bonus a level of the band adds.
    std::map<int32_t, std::pair<std::vector<int64_t>, std::vector<int64_t>>> m_skillBonus;
};
