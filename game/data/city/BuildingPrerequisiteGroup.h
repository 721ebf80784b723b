#pragma once

#include <cstdint>
#include <string>

#include "core/CCObject.h"

class BuildingPrerequisite;
class CCArray;
class PlayerLookup;

// The prerequisites of one level that share a group number: met when any one of them is.
class BuildingPrerequisiteGroup : public CCObject
{
public:
    BuildingPrerequisiteGroup();
    ~BuildingPrerequisiteGroup() override;

    virtual int32_t getGroup() const { return m_group; }
    virtual void setGroup(int32_t group) { m_group = group; }
    // BuildingPrerequisite, in the order they were added.
    virtual CCArray* getPrerequisites() const { return m_prerequisites; }

    // The members' texts joined by "/".
    std::string getText() const;
    // True when the group is empty or any member is met.
    bool isSatisfied(const PlayerLookup& player) const;

private:
    int32_t m_group = -1;
    CCArray* m_prerequisites;
};
