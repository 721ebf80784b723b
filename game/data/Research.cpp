/*
 * Builds one research and its levels from an XML element and answers questions about those levels.
 * initWithXml fills the level array in file order, and isNextLevelAvailable and findEffectAtLevel
 * index into that order, so the levels must be listed from the lowest up.
 */
#include "data/Research.h"

#include <tinyxml.h>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/BuildingPrerequisiteGroup.h"
#include "data/PlayerLookup.h"
#include "data/ResearchLevel.h"
#include "data/XmlAttributes.h"

Research::Research() : m_levels(new CCArray()) {}

Research::~Research()
{
    if (m_name != nullptr) m_name->release();
    if (m_image != nullptr) m_image->release();
    m_levels->release();
}

bool Research::initWithXml(const TiXmlElement* element)
{
    XmlAttributes attributes(element);
    attributes.integer("id", &m_id).resource("name_res_id", &m_name).text("image", &m_image);
    bool read = attributes.ok();
    // A missing attribute leaves read false, so no level is parsed. The first bad level ends the
    // loop, and those before it stay in the array.
    for (const TiXmlElement* child = element->FirstChildElement("research_level"); read && child != nullptr;
         child = child->NextSiblingElement("research_level")) {
        auto* level = new ResearchLevel();
        read = level->initWithXml(child);
        if (read) m_levels->addObject(level);
        level->release();
    }
    if (!read) CCLog("%s failed to init", "Research");
    return read;
}

bool Research::isNextLevelAvailable(const PlayerLookup& player) const
{
    // The player's level serves as the index of the next one: with 3 levels, level 1 checks index
    // 1, while level 3 has nothing left to check and gives true.
    const int32_t current = player.getResearchLevel(m_id);
    if (current >= static_cast<int32_t>(m_levels->count())) return true;
    UpgradeLevel* next = UpgradeLevel::levelAt(m_levels, current);
    if (next == nullptr) return false;
    CCArray* groups = next->getPrerequisiteGroups();
    for (unsigned int i = 0; i < groups->count(); ++i) {
        if (!static_cast<BuildingPrerequisiteGroup*>(groups->objectAtIndex(i))->isSatisfied(player))
            return false;
    }
    return true;
}

Effect* Research::findEffectAtLevel(int32_t levelIndex, const Effect* effect) const
{
    return UpgradeLevel::findEffectAtLevel(m_levels, levelIndex, effect);
}
