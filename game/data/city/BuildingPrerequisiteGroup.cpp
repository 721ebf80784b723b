/*
 * Treats its members as alternatives: the text lists them in array order and the check stops at
 * the first one met. Members are added from outside, through the array getPrerequisites() returns.
 */
#include "data/city/BuildingPrerequisiteGroup.h"

#include "core/CCArray.h"
#include "data/city/BuildingPrerequisite.h"

BuildingPrerequisiteGroup::BuildingPrerequisiteGroup() : m_prerequisites(new CCArray()) {}

BuildingPrerequisiteGroup::~BuildingPrerequisiteGroup()
{
    m_prerequisites->release();
}

std::string BuildingPrerequisiteGroup::getText() const
{
    std::string text;
    for (unsigned int i = 0; i < m_prerequisites->count(); ++i) {
        // The separator goes before each member but the first, as in "A Lv2/B Lv3".
        if (i > 0) text += "/";
        text += static_cast<BuildingPrerequisite*>(m_prerequisites->objectAtIndex(i))->getText();
    }
    return text;
}

bool BuildingPrerequisiteGroup::isSatisfied(const PlayerLookup& player) const
{
    // Answered before the loop, which would otherwise end in false for an empty group.
    if (m_prerequisites->count() == 0) return true;
    for (unsigned int i = 0; i < m_prerequisites->count(); ++i) {
        if (static_cast<BuildingPrerequisite*>(m_prerequisites->objectAtIndex(i))->isSatisfied(player))
            return true;
    }
    return false;
}
