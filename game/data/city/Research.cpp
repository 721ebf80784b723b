/*
 * Reads one research with its levels and decides whether a player may go on to the next level. The
 * level reached comes from PlayerLookup at each call, so the object itself holds no player state.
 */
#include "data/city/Research.h"

#include <tinyxml.h>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/DataRecords.h"
#include "data/RecordReader.h"
#include "data/city/BuildingPrerequisiteGroup.h"
#include "data/city/PlayerLookup.h"
#include "data/city/ResearchLevel.h"

Research::Research() : m_levels(new CCArray()) {}

Research::~Research()
{
    // Both can be null when initWithXml() failed or was not called, unlike the levels array made
    // in the constructor.
    if (m_name != nullptr) m_name->release();
    if (m_image != nullptr) m_image->release();
    m_levels->release();
}

bool Research::initWithXml(const TiXmlElement* element)
{
    RecordReader attributes(element, nullptr);
    attributes.integer("id", &m_id).stringResource("name_res_id", &m_name).string("image", &m_image);
    if (!attributes.ok()) {
        CCLog("%s failed to init", "Research");
        return false;
    }
    return RecordReader::readChildren<ResearchLevel>(element, "research_level", m_levels, "Research");
}

bool Research::isNextLevelAvailable(const PlayerLookup& player) const
{
    const int32_t current = player.getResearchLevel(m_id);
    // At the top there are no prerequisites left to check: with five levels, a reached level of 5
    // or more gives true.
    if (current >= static_cast<int32_t>(m_levels->count())) return true;
    // The level reached is also the place of the next one, as places count from 0: at level 2,
    // place 2 holds level 3.
    UpgradeLevel* next = UpgradeLevel::levelAt(m_levels, current);
    if (next == nullptr) return false;
    CCArray* groups = next->getPrerequisiteGroups();
    for (unsigned int i = 0; i < groups->count(); ++i) {
        // All groups must be met, though one met member is enough within a group. A level without
        // groups is available at once.
        if (!static_cast<BuildingPrerequisiteGroup*>(groups->objectAtIndex(i))->isSatisfied(player))
            return false;
    }
    return true;
}

Effect* Research::findEffectAtLevel(int32_t levelIndex, const Effect* effect) const
{
    return UpgradeLevel::findEffectAtLevel(m_levels, levelIndex, effect);
}
