#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "service/ResourceList.h"

struct ServerPlayer;
class ShopRules;

// How long a march walks, how many marches a city sends at once and how many troops each takes,
// as the march preparation reckons them: the bundle's march constants and troop speeds of
// "troops.xml", and the effects of the city's researches, hero skills, gear, gems, VIP level,
// noble title and wonder title, with the wonder's distance of "wonder_params.xml".
class MarchRules
{
public:
    // The troop size every player starts from, as the player record tells it.
    static constexpr int32_t kBaseTroopSize = 100;

    static MarchRules read(const ResourceList& resources);

    // The march time between two cells for the slowest speed of the troops sent and the speed
    // bonus in thousandths, in ms; the wonder's for a target of -1, -1.
    int64_t marchTime(int32_t fromRow, int32_t fromColumn, int32_t toRow, int32_t toColumn, int32_t speed,
                      int32_t bonus) const;
    // The lowest speed among the groups sent with a count above 0; the scouts' without any.
    int32_t slowestSpeed(const std::vector<std::pair<int32_t, int32_t>>& troops) const;
    // The player's "troop_speed" total as his client sums it, with his wonder title (-1 for none)
    // and running item boost; nothing while his army starves.
    int32_t speedBonus(const ServerPlayer& player, const ShopRules& city, int32_t wonderTitle, bool starving,
                       int64_t now) const;
    // How many marches the player may have out at once: his "troop_march_count" total.
    int32_t marchCount(const ServerPlayer& player, const ShopRules& city, int32_t wonderTitle, int64_t now) const;
    // The most troops one march of the player's takes: the base and his "troop_size" total, times
    // his "troop_size_ratio" total in thousandths, less the share a captive hero costs.
    int32_t troopSize(const ServerPlayer& player, const ShopRules& city, int32_t wonderTitle, bool captured,
                      int64_t now) const;
    // The player's total of an effect as his client sums it in 32 bits: his buildings,
    // researches, hero skills, VIP level, worn gear with its gems, wonder title, noble title and
    // the running item boost of the effect's number.
    int32_t effectTotal(const ServerPlayer& player, const ShopRules& city, int32_t wonderTitle, const std::string& type,
                        int32_t number, int64_t now) const;

private:
    using Effects = std::map<std::string, int32_t>;

    int64_t timeForDistance(float distance, int32_t speed, int32_t bonus) const;

    int32_t m_numerator = 0;
    int32_t m_speedBase = 0;
    int32_t m_speedFactor = 0;
    int32_t m_scoutSpeed = 0;
    int32_t m_wonderDistance = 0;
    std::map<int32_t, int32_t> m_speeds;
    // (research, level) and wonder title -> their effects
    std::map<std::pair<int32_t, int32_t>, Effects> m_researchEffects;
    std::map<int32_t, Effects> m_titleEffects;
    // Gear kind -> its slot and, per effect, the value at the lowest and highest quality; gem
    // item -> its effect and value.
    struct GearEffect
    {
        int32_t least = 0;
        int32_t most = 0;
    };
    struct GearKind
    {
        int32_t type = -1;
        std::map<std::string, GearEffect> effects;
    };
    std::map<int32_t, GearKind> m_gearKinds;
    int32_t m_qualityMax = 0;
    std::map<int32_t, std::pair<std::string, int32_t>> m_gemEffects;
    // Hero skill -> its effect, the levels that end each band and the value a level of the band adds.
    struct SkillEffect
    {
        std::string type;
        std::vector<int64_t> thresholds;
        std::vector<int64_t> params;
    };
    std::map<int32_t, SkillEffect> m_skillEffects;
    // The effects of the VIP level and the noble title the player stands at: this server takes no
    // real money and grants no prestige, so every player stands at the last of each that asks
    // for none.
    Effects m_vipEffects;
    Effects m_nobleEffects;
    int32_t m_captivePenalty = 0;
};
