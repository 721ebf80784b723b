#include "troops/TroopRules.h"

#include <algorithm>
#include <cstdlib>

#include "service/BundleXml.h"
#include "service/Wrap32.h"

namespace {

constexpr double kLongestHeal = 365.0 * 24 * 3600 * 1000;

int32_t intAttribute(const TiXmlElement* e, const char* name)
{
    int value = 0;
    return e->QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : 0;
}

// A 64-bit attribute; 0 when absent or not a number.
int64_t int64Attribute(const TiXmlElement* e, const char* name)
{
    const char* text = e->Attribute(name);
    if (text == nullptr) return 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' ? value : 0;
}

}  // namespace

TroopRules TroopRules::parse(const WireBytes& troopsFile)
{
    TroopRules rules;
    TiXmlDocument document;
    const TiXmlElement* root = parseBundleXml(troopsFile, document);
    if (root == nullptr) return rules;
    int ratio = 0;
    if (root->QueryIntAttribute("heal_cost_ratio", &ratio) == TIXML_SUCCESS)
        rules.m_healCostRatio = std::max(ratio, 0);
    rules.m_scoutChanceBase = intAttribute(root, "scout_chance_base");
    rules.m_scoutChanceLevelFactor = intAttribute(root, "scout_chance_level_factor");
    rules.m_scoutCostA = int64Attribute(root, "scout_cost_base_factor_a");
    rules.m_scoutCostB = int64Attribute(root, "scout_cost_base_factor_b");
    rules.m_scoutCostLevelDelta = int64Attribute(root, "scout_cost_level_delta_factor");
    for (const TiXmlElement* e = root->FirstChildElement("troop"); e != nullptr; e = e->NextSiblingElement("troop")) {
        int id = 0;
        const char* type = e->Attribute("type");
        Troop troop;
        if (e->QueryIntAttribute("id", &id) != TIXML_SUCCESS || type == nullptr ||
            !BuildingRules::readLevel(e, troop.cost))
            continue;
        troop.type = type;
        double heal = 0;
        // A year at most, so that a heal's end cannot overflow with any count.
        if (e->QueryDoubleAttribute("heal_duration", &heal) == TIXML_SUCCESS && heal >= 0 && heal <= kLongestHeal)
            troop.healDuration = static_cast<int64_t>(heal);
        rules.m_troops[id] = std::move(troop);
    }
    return rules;
}

const TroopRules::Troop* TroopRules::troop(int32_t id) const
{
    const auto found = m_troops.find(id);
    return found != m_troops.end() ? &found->second : nullptr;
}

int64_t TroopRules::scoutCost(int32_t targetLevel, int32_t stronghold) const
{
    // In 64 bits, wrapping as the client's count does, so that both ask the same.
    const auto level = static_cast<uint64_t>(int64_t{targetLevel});
    uint64_t cost = level * (static_cast<uint64_t>(m_scoutCostB) + level * static_cast<uint64_t>(m_scoutCostA));
    if (stronghold < targetLevel) {
        const auto above = static_cast<uint64_t>(int64_t{targetLevel} - stronghold);
        cost += level * above * static_cast<uint64_t>(m_scoutCostLevelDelta);
    }
    return static_cast<int64_t>(cost);
}

int32_t TroopRules::scoutChance(int32_t targetLevel, int32_t stronghold, int64_t bonus) const
{
    int32_t chance = m_scoutChanceBase;
    if (stronghold < targetLevel)
        chance = add32(chance, mul32(wrap32(int64_t{stronghold} - targetLevel), m_scoutChanceLevelFactor));
    chance = add32(chance, bonus);
    return std::max(chance, 0);
}
