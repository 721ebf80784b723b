#pragma once

#include <cstdint>
#include <string>

#include "core/CCObject.h"

class Building;
class BuildingLevel;
class MISocketBuffer;
class PlayerLookup;

// One of the player's buildings: the building and its level (0 while not built).
class BuildingData : public CCObject
{
public:
    ~BuildingData() override;

    // Null when the server named a building the table does not hold.
    virtual Building* getBuilding() const { return m_building; }
    virtual int32_t getLevel() const { return m_level; }
    virtual void setLevel(int32_t level) { m_level = level; }

    // The building id and level; an unknown id leaves no building.
    void readFromBuffer(MISocketBuffer* buffer);
    // The building's entry for the level, or null when not built or past its levels.
    BuildingLevel* getCurrentLevel() const;
    // Whether every build-level prerequisite of the first level is met (research ones are not
    // looked at); false for a building without levels.
    bool canBuildFirstLevel(const PlayerLookup& player) const;
    // The "build_building_prerequisite" text of the first level's first build-level
    // prerequisite, or "".
    std::string getBuildPrerequisiteText() const;

private:
    Building* m_building = nullptr;
    int32_t m_level = 1;
};
