/*
 * Works out a player's power from factors and tables in the game data. The reading step collects
 * the factors, the skill point totals by hero level, the troop scores and the gear levels; the
 * computing step then uses them without changing them. Troops count through the square root of
 * their summed score, while buildings, hero, researches and equipped gear are added on top. Sums
 * and products of 64 bits stop at the limits, but the gear formula wraps in 32 bits.
 */
#include "alliance/PlayerPower.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "service/BundleXml.h"
#include "service/ServerPlayer.h"
#include "service/Wrap32.h"

namespace {

// A missing attribute, or one that does not start with a number, gives 0, which takes its part out
// of the power. Text after the number is ignored: "12x" reads as 12.
int64_t powerAttribute(const TiXmlElement* element, const char* name)
{
    const char* text = element != nullptr ? element->Attribute(name) : nullptr;
    if (text == nullptr) return 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // Factors beyond 32 bits are faults of the data; they count nothing.
    return end != text && value >= INT32_MIN && value <= INT32_MAX ? value : 0;
}

// Saturates instead of wrapping: a power past the top stays at the top.
int64_t addCapped(int64_t sum, int64_t part)
{
    // Tested before adding, because overflow of a signed sum is undefined. With a positive part
    // the subtraction itself cannot overflow.
    if (part > 0 && sum > std::numeric_limits<int64_t>::max() - part)
        return std::numeric_limits<int64_t>::max();
    if (part < 0 && sum < std::numeric_limits<int64_t>::min() - part)
        return std::numeric_limits<int64_t>::min();
    return sum + part;
}

int64_t mulCapped(int64_t a, int64_t b)
{
    int64_t product = 0;
    // On overflow the signs tell which limit was passed: factors of unlike sign end at the
    // minimum, of like sign at the maximum.
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return product;
}

}  // namespace

// The three files are read independently, so one without a usable root does not keep the others
// from being read.
PlayerPower PlayerPower::read(const ResourceList& resources)
{
    PlayerPower power;
    TiXmlDocument gameData;
    if (const TiXmlElement* root = parseBundleXml(resources.content("gamedata.xml"), gameData)) {
        power.m_buildingFactor = powerAttribute(root, "power_building_level_factor");
        power.m_skillPointFactor = powerAttribute(root, "power_skill_point_factor");
        power.m_researchFactor = powerAttribute(root, "power_research_factor");
        power.m_gearFactorA = static_cast<int32_t>(powerAttribute(root, "power_gear_factor_a"));
        power.m_gearFactorB = static_cast<int32_t>(powerAttribute(root, "power_gear_factor_b"));
        power.m_gearFactorC = static_cast<int32_t>(powerAttribute(root, "power_gear_factor_c"));
        const char* points = root->Attribute("hero_skill_point_per_level");
        int64_t total = 0;
        // Turns points per level into running totals: "3,2,4" becomes 3, 5, 9 for levels 1, 2 and
        // 3. The first entry that is empty, negative or too large ends the list, so the levels
        // from there on have no total.
        while (points != nullptr && *points != '\0') {
            char* end = nullptr;
            const long long value = std::strtoll(points, &end, 10);
            if (end == points || value < 0 || value > INT32_MAX) break;
            total += value;
            power.m_skillPointTotals.push_back(total);
            const char* comma = std::strchr(points, ',');
            points = comma != nullptr ? comma + 1 : nullptr;
        }
    }
    TiXmlDocument troops;
    if (const TiXmlElement* root = parseBundleXml(resources.content("troops.xml"), troops)) {
        for (const TiXmlElement* e = root->FirstChildElement("troop"); e != nullptr;
             e = e->NextSiblingElement("troop")) {
            int id = 0;
            // An element without a whole-number id is skipped; of two with the same id the later
            // one wins.
            if (e->QueryIntAttribute("id", &id) == TIXML_SUCCESS)
                power.m_troopScores[id] = powerAttribute(e, "score");
        }
    }
    TiXmlDocument gears;
    if (const TiXmlElement* root = parseBundleXml(resources.content("gears.xml"), gears)) {
        for (const TiXmlElement* e = root->FirstChildElement("gear"); e != nullptr;
             e = e->NextSiblingElement("gear")) {
            int id = 0;
            if (e->QueryIntAttribute("id", &id) == TIXML_SUCCESS)
                power.m_gearLevels[id] = static_cast<int32_t>(powerAttribute(e, "level"));
        }
    }
    return power;
}

int64_t PlayerPower::of(const ServerPlayer& player) const
{
    // Units at home, wounded and out on the player's marches, by troop.
    std::map<int32_t, int64_t> units;
    // Widened before the addition, so count and wounded cannot overflow 32 bits together.
    for (const ServerPlayer::Troop& troop : player.troops)
        units[troop.id] += int64_t{troop.count} + troop.wounded;
    for (const ServerMapPlayer::March& march : player.map.marches) {
        for (const auto& [id, count] : march.troops) units[id] += count;
    }
    int64_t score = 0;
    for (const auto& [id, count] : units) {
        const auto found = m_troopScores.find(id);
        if (found != m_troopScores.end()) score = addCapped(score, mulCapped(count, found->second));
    }
    // The fraction is cut off: 100 units of score 9 make 900 and give 30, while a score of 1000
    // gives 31. A negative score counts as 0, as it has no real root.
    int64_t power = score > 0 ? static_cast<int64_t>(std::sqrt(static_cast<double>(score))) : 0;
    for (const auto& [building, level] : player.buildings)
        power = addCapped(power, mulCapped(level, m_buildingFactor));
    const int32_t heroLevel = player.hero.level;
    // Level 1 sits at index 0. A level below 1 or beyond the list adds nothing.
    if (heroLevel >= 1 && static_cast<size_t>(heroLevel) <= m_skillPointTotals.size())
        power = addCapped(
            power, mulCapped(m_skillPointTotals[static_cast<size_t>(heroLevel) - 1], m_skillPointFactor));
    for (const auto& [research, level] : player.researches)
        power = addCapped(power, mulCapped(level, m_researchFactor));
    for (const ServerGearPlayer::Piece& piece : player.gear.pieces) {
        const auto level = m_gearLevels.find(piece.gear);
        // The zero test also guards the division below.
        if (!piece.equipped || level == m_gearLevels.end() || m_gearFactorC == 0) continue;
        // Each step is widened to 64 bits and then wrapped to 32. With factors 10, 2 and 4,
        // quality 3 and level 5, the weight is 16, the product 80 and the part 20.
        const int32_t weight =
            wrap32(int64_t{m_gearFactorA} + wrap32(int64_t{piece.quality} * m_gearFactorB));
        const int32_t product = wrap32(int64_t{level->second} * weight);
        // The smallest 32-bit value divided by -1 does not fit in 32 bits and would be undefined,
        // so it is kept as it is, which is also its wrapped result.
        const int32_t part = m_gearFactorC == -1 && product == INT32_MIN ? product : product / m_gearFactorC;
        power = addCapped(power, part);
    }
    return power;
}
