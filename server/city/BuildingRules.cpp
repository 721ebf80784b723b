/*
 * Reads the bundle's XML into a map of levels keyed by record id and level number, then answers
 * lookups from it. Buildings and researches go through one parser that differs only in element
 * names, and each level element is handed to readLevel, which can also be called on its own.
 * Damage stays local: a record without a usable id or a malformed level is skipped, and the rest
 * is kept.
 */
#include "city/BuildingRules.h"

#include "service/BundleXml.h"

namespace {

// The leading 365.0 makes the whole product a double; in 32-bit integers 31,536,000,000 would
// overflow.
constexpr double kLongestDuration = 365.0 * 24 * 3600 * 1000;

}  // namespace

bool BuildingRules::readLevel(const TiXmlElement* element, Level& level)
{
    // The check is written as !(duration >= 0) so that NaN fails too, which duration < 0 would let
    // through.
    double duration = 0;
    // A year at most, so that an order's end cannot overflow.
    if (element->QueryDoubleAttribute("duration", &duration) != TIXML_SUCCESS || !(duration >= 0) ||
        duration > kLongestDuration)
        return false;
    level.duration = static_cast<int64_t>(duration);
    for (const TiXmlElement* e = element->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        const std::string name = e->Value();
        const char* type = e->Attribute("type");
        // Applies to every child, even one whose name is neither cost nor prerequisite: a missing
        // type rejects the whole level.
        if (type == nullptr) return false;
        if (name == "cost") {
            int amount = 0;
            if (e->QueryIntAttribute("amount", &amount) != TIXML_SUCCESS || amount < 0) return false;
            if (std::string(type) == "item") {
                int item = 0;
                if (e->QueryIntAttribute("item_id", &item) != TIXML_SUCCESS) return false;
                // Costs for the same item add up: amounts of 5 and 3 make 8. Resources below do
                // the same by status.
                level.items[item] += amount;
            } else {
                const char* status = e->Attribute("status");
                if (status == nullptr) return false;
                level.resources[status] += amount;
            }
        } else if (name == "prerequisite") {
            BuildingRules::Prerequisite prerequisite;
            prerequisite.type = type;
            if (e->QueryIntAttribute("param", &prerequisite.param) != TIXML_SUCCESS ||
                e->QueryIntAttribute("sub_param", &prerequisite.subParam) != TIXML_SUCCESS)
                return false;
            // The group is optional: the result is ignored, and without the attribute it stays 0.
            e->QueryIntAttribute("group", &prerequisite.group);
            level.prerequisites.push_back(prerequisite);
        }
    }
    return true;
}

BuildingRules BuildingRules::parse(const WireBytes& buildingsFile)
{
    return parseRecords(buildingsFile, "building", "building_level");
}

BuildingRules BuildingRules::parseResearches(const WireBytes& researchesFile)
{
    return parseRecords(researchesFile, "research", "research_level");
}

BuildingRules BuildingRules::parseRecords(const WireBytes& file, const char* record, const char* levelName)
{
    BuildingRules rules;
    // The document owns the elements that root leads to, so it has to live until the loops are
    // done.
    TiXmlDocument document;
    const TiXmlElement* root = parseBundleXml(file, document);
    if (root == nullptr) return rules;
    for (const TiXmlElement* b = root->FirstChildElement(record); b != nullptr; b = b->NextSiblingElement(record)) {
        int id = 0;
        if (b->QueryIntAttribute("id", &id) != TIXML_SUCCESS) continue;
        for (const TiXmlElement* l = b->FirstChildElement(levelName); l != nullptr;
             l = l->NextSiblingElement(levelName)) {
            int number = 0;
            // A fresh Level each time, because readLevel may fail after filling part of it. If an
            // id and level number occur twice, the later valid one wins.
            Level level;
            if (l->QueryIntAttribute("level", &number) == TIXML_SUCCESS && readLevel(l, level))
                rules.m_levels[{id, number}] = std::move(level);
        }
    }
    return rules;
}

// The pointer leads into this object's own map, so it must not outlive the object.
const BuildingRules::Level* BuildingRules::level(int32_t building, int32_t level) const
{
    const auto found = m_levels.find({building, level});
    return found != m_levels.end() ? &found->second : nullptr;
}

std::vector<int32_t> BuildingRules::ids() const
{
    std::vector<int32_t> ids;
    for (const auto& [key, level] : m_levels) {
        // The map sorts by id first, so a record's levels are adjacent and comparing with the last
        // id is enough: keys (3,1), (3,2), (5,1) give 3, 5.
        if (ids.empty() || ids.back() != key.first) ids.push_back(key.first);
    }
    return ids;
}
