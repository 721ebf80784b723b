#pragma once

#include <cstdint>

#include "core/CCObject.h"

class BuildingPrerequisite;
class CCArray;
class Effect;
class TiXmlElement;

// One level of a building or research: its time, its prerequisites grouped by group number, its
// costs and the effects it grants.
class UpgradeLevel : public CCObject
{
public:
    ~UpgradeLevel() override;

    // "level" and "duration" are required; "prerequisite", "cost" and "effect" children follow.
    // A failing prerequisite or effect fails the level; a rejected cost is left out.
    virtual bool initWithXml(const TiXmlElement* element);
    virtual int32_t getLevel() const { return m_level; }
    virtual int64_t getDuration() const { return m_duration; }
    // BuildingPrerequisiteGroup, in the order each group number first appears.
    virtual CCArray* getPrerequisiteGroups() const { return m_prerequisiteGroups; }
    virtual CCArray* getCosts() const { return m_costs; }
    virtual CCArray* getEffects() const { return m_effects; }

    // Into the group of its number, or a new group after the others.
    void addPrerequisite(BuildingPrerequisite* prerequisite);

    // levels[index], or null when the index is outside the list. The list is a building's or a
    // research's, which every record holds.
    static UpgradeLevel* levelAt(CCArray* levels, int32_t index);
    // The level with that number (levels[level - 1]), or null outside the levels.
    static UpgradeLevel* levelNumbered(CCArray* levels, int32_t level);
    // The first effect of levels[index] of the same type as the given one, or null.
    static Effect* findEffectAtLevel(CCArray* levels, int32_t index, const Effect* effect);

protected:
    // The class name the level's failures are logged with.
    explicit UpgradeLevel(const char* logName);

private:
    bool fail() const;

    const char* m_logName;
    int32_t m_level = 0;
    int64_t m_duration = 0;
    CCArray* m_prerequisiteGroups;
    CCArray* m_costs;
    CCArray* m_effects;
};
