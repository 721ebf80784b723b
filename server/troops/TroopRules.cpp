/*
 * Builds the troop rules from two XML files and answers from them what a troop costs, whether a
 * player has it unlocked, and the price and chance of scouting. parse() fills the tables, and the
 * const lookups only read them. A troop entry that lacks a needed part is skipped without failing
 * the rest, and an unreadable troops file gives rules without troops. The scouting sums wrap on
 * overflow instead of being refused.
 */
#include "troops/TroopRules.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "service/BundleXml.h"
#include "service/Wrap32.h"

namespace {

// A year in milliseconds, 31,536,000,000. A longer heal_duration is not cut down to it but
// ignored, which leaves the troop's default.
constexpr double kLongestHeal = 365.0 * 24 * 3600 * 1000;

int32_t intAttribute(const TiXmlElement* e, const char* name)
{
    int value = 0;
    // An absent attribute and one that is not a number both read as 0, so callers cannot tell them
    // from a written 0.
    return e->QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : 0;
}

// A 64-bit attribute; 0 when absent or not a number.
int64_t int64Attribute(const TiXmlElement* e, const char* name)
{
    const char* text = e->Attribute(name);
    if (text == nullptr) return 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    // The whole text must be the number: "12" gives 12, while "12x" and an empty text give 0. Past
    // 64 bits strtoll returns the nearest limit.
    return end != text && *end == '\0' ? value : 0;
}

// The research levels that unlock troops.
std::map<std::pair<int32_t, int32_t>, std::set<int32_t>> unlocksOf(const WireBytes& researchesFile)
{
    // Keyed by research id and level, the pair unlocked() looks up; one level may unlock several
    // troops.
    std::map<std::pair<int32_t, int32_t>, std::set<int32_t>> unlocks;
    TiXmlDocument document;
    const TiXmlElement* root = parseBundleXml(researchesFile, document);
    // With no unlocks read, only the troops marked initial_unlock can be had.
    if (root == nullptr) return unlocks;
    for (const TiXmlElement* r = root->FirstChildElement("research"); r != nullptr;
         r = r->NextSiblingElement("research")) {
        int id = 0;
        if (r->QueryIntAttribute("id", &id) != TIXML_SUCCESS) continue;
        for (const TiXmlElement* l = r->FirstChildElement("research_level"); l != nullptr;
             l = l->NextSiblingElement("research_level")) {
            int level = 0;
            if (l->QueryIntAttribute("level", &level) != TIXML_SUCCESS) continue;
            for (const TiXmlElement* e = l->FirstChildElement("effect"); e != nullptr;
                 e = e->NextSiblingElement("effect")) {
                const char* type = e->Attribute("type");
                int troop = 0;
                if (type != nullptr && std::string(type) == "troop_unlock" &&
                    e->QueryIntAttribute("param", &troop) == TIXML_SUCCESS)
                    unlocks[{id, level}].insert(troop);
            }
        }
    }
    return unlocks;
}

}  // namespace

TroopRules TroopRules::parse(const WireBytes& troopsFile, const WireBytes& researchesFile)
{
    TroopRules rules;
    TiXmlDocument document;
    const TiXmlElement* root = parseBundleXml(troopsFile, document);
    if (root == nullptr) return rules;
    rules.m_unlocks = unlocksOf(researchesFile);
    int ratio = 0;
    // In thousandths, as the heal request divides by 1000: at 500, wounded worth 2000 food cost
    // 1000 to heal. A negative ratio becomes 0, and an absent one keeps the default.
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
        // A troop needs an id, a type and a readable cost; without one of them it stays unknown to
        // troop() and cannot be trained.
        if (e->QueryIntAttribute("id", &id) != TIXML_SUCCESS || type == nullptr ||
            !BuildingRules::readLevel(e, troop.cost))
            continue;
        troop.type = type;
        double heal = 0;
        // A year at most, so that a heal's end cannot overflow with any count.
        if (e->QueryDoubleAttribute("heal_duration", &heal) == TIXML_SUCCESS && heal >= 0 && heal <= kLongestHeal)
            troop.healDuration = static_cast<int64_t>(heal);
        troop.unlockedAtStart = intAttribute(e, "initial_unlock") == 1;
        // A later entry with the same id replaces the earlier one.
        rules.m_troops[id] = std::move(troop);
    }
    return rules;
}

// Null for an unknown id. The pointer leads into m_troops, so it must not be kept longer than
// these rules.
const TroopRules::Troop* TroopRules::troop(int32_t id) const
{
    const auto found = m_troops.find(id);
    return found != m_troops.end() ? &found->second : nullptr;
}

bool TroopRules::unlocked(int32_t id, const std::vector<std::pair<int32_t, int32_t>>& researches) const
{
    const Troop* kind = troop(id);
    if (kind == nullptr) return false;
    if (kind->unlockedAtStart) return true;
    // Only the level a research stands at counts, not those below it.
    for (const auto& research : researches) {
        const auto unlocks = m_unlocks.find(research);
        if (unlocks != m_unlocks.end() && unlocks->second.count(id) > 0) return true;
    }
    return false;
}

int64_t TroopRules::scoutCost(int32_t targetLevel, int32_t stronghold) const
{
    // In 64 bits, wrapping as the client's count does, so that both ask the same.
    const auto level = static_cast<uint64_t>(int64_t{targetLevel});
    // That is B * level + A * level squared: with A 2, B 5 and level 10, 10 * (5 + 20) = 250.
    uint64_t cost = level * (static_cast<uint64_t>(m_scoutCostB) + level * static_cast<uint64_t>(m_scoutCostA));
    if (stronghold < targetLevel) {
        const auto above = static_cast<uint64_t>(int64_t{targetLevel} - stronghold);
        // Each level the target stands above the stronghold adds to the price: target 10,
        // stronghold 7 and a delta of 4 add 10 * 3 * 4 = 120.
        cost += level * above * static_cast<uint64_t>(m_scoutCostLevelDelta);
    }
    return static_cast<int64_t>(cost);
}

int32_t TroopRules::scoutChance(int32_t targetLevel, int32_t stronghold, int64_t bonus) const
{
    int32_t chance = m_scoutChanceBase;
    // The difference is negative here, so a positive factor lowers the chance: base 80, stronghold
    // 7, target 10 and factor 5 give 80 - 15 = 65. A stronghold at or above the target changes
    // nothing.
    if (stronghold < targetLevel)
        chance = add32(chance, mul32(wrap32(int64_t{stronghold} - targetLevel), m_scoutChanceLevelFactor));
    chance = add32(chance, bonus);
    // Only the lower end is held, after the bonus is added; a high bonus is not capped here.
    return std::max(chance, 0);
}
