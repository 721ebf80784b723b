#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "wire/WireFrames.h"

// What each level of each building costs, takes and requires, as the bundle's buildings file
// says. The local server checks a level-up against it.
class BuildingRules
{
public:
    struct Prerequisite
    {
        std::string type;  // "build_level", or another kind the local server cannot meet
        int32_t param = 0;
        int32_t subParam = 0;
        int32_t group = 0;  // one prerequisite of each group must be met
    };
    struct Level
    {
        int64_t duration = 0;                      // ms
        std::map<std::string, int64_t> resources;  // by status: "food", "silver", "ore", "militia"
        std::map<int32_t, int64_t> items;          // the items it uses up: count by id
        std::vector<Prerequisite> prerequisites;
    };

    // Empty when the file cannot be read; levels with malformed numbers are left out.
    static BuildingRules parse(const WireBytes& buildingsFile);
    // The researches file has the same shape under other element names.
    static BuildingRules parseResearches(const WireBytes& researchesFile);

    // Null when the building has no such level.
    const Level* level(int32_t building, int32_t level) const;
    // Every building or research with a level, ascending.
    std::vector<int32_t> ids() const;

    // A level's duration and its cost and prerequisite children; false when one is malformed.
    // A troop of the troops file has the same shape.
    static bool readLevel(const class TiXmlElement* element, Level& level);

private:
    static BuildingRules parseRecords(const WireBytes& file, const char* record, const char* levelName);

    std::map<std::pair<int32_t, int32_t>, Level> m_levels;
};
