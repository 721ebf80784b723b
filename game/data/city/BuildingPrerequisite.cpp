/*
 * Reads one requirement from XML, describes it and checks it against a player. The type set in
 * initWithXml() decides whether param is a building id or a research id, and sub_param is the
 * level needed. getText() takes the name from the matching shared cache, which must be loaded by
 * then, while isSatisfied() asks only the PlayerLookup.
 */
#include "data/city/BuildingPrerequisite.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/RecordReader.h"
#include "data/city/Building.h"
#include "data/city/BuildingCache.h"
#include "data/city/PlayerLookup.h"
#include "data/city/Research.h"
#include "data/city/ResearchCache.h"
#include "framework/MISafeFormat.h"

bool BuildingPrerequisite::initWithXml(const TiXmlElement* element)
{
    const char* type = element->Attribute("type");
    if (type != nullptr) {
        if (std::strcmp(type, "build_level") == 0) {
            m_type = kBuildLevel;
        } else if (std::strcmp(type, "research_level") == 0) {
            m_type = kResearchLevel;
        } else {
            // Logged without failing: the type stays -1, so this member shows no text and cannot
            // meet its group.
            CCLog("wrong building prerequisite type: %s", type);
        }
    }
    RecordReader attributes(element, nullptr);
    // The value was handled above; this makes a missing type fail the record like the other
    // attributes.
    attributes.text("type");
    attributes.integer("param", &m_param).integer("sub_param", &m_subParam).integer("group", &m_group);
    if (!attributes.ok()) {
        CCLog("%s failed to init", "BuildingPrerequisite");
        return false;
    }
    return true;
}

std::string BuildingPrerequisite::getText() const
{
    CCString* name = nullptr;
    if (m_type == kBuildLevel) {
        // Looked up when the text is wanted, not in initWithXml(), because the building named may
        // stand later in the file being read.
        Building* building = BuildingCache::sharedBuildingCache()->getBuilding(m_param);
        if (building != nullptr) name = building->getName();
    } else if (m_type == kResearchLevel) {
        Research* research = ResearchCache::sharedResearchCache()->getResearch(m_param);
        if (research != nullptr) name = research->getName();
    } else {
        return std::string();
    }
    return safeFormat("%s Lv%d", name != nullptr ? name->getCString() : "", m_subParam);
}

bool BuildingPrerequisite::isSatisfied(const PlayerLookup& player) const
{
    // Reaching the level exactly is enough: for sub_param 3, level 2 fails and level 3 passes. A
    // player without a record counts as level 0.
    if (m_type == kBuildLevel) return player.getBuildingLevel(m_param) >= m_subParam;
    if (m_type == kResearchLevel) return player.getResearchLevel(m_param) >= m_subParam;
    return false;
}
