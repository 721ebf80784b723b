/*
 * Reads one upgrade level from XML and looks levels up in a list. initWithXml() takes the
 * attributes first, then sorts the children into prerequisites, costs and effects;
 * addPrerequisite() gathers the prerequisites by group number. The static lookups all go through
 * levelAt(), which does the range check.
 */
#include "data/city/UpgradeLevel.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/Cost.h"
#include "data/Effect.h"
#include "data/RecordReader.h"
#include "data/city/BuildingPrerequisite.h"
#include "data/city/BuildingPrerequisiteGroup.h"

// Keeps the logName pointer without copying the text, so it must outlive the object, as a string
// literal does. The arrays exist from here to the destructor, so the other methods use them
// without null checks.
UpgradeLevel::UpgradeLevel(const char* logName)
    : m_logName(logName),
      m_prerequisiteGroups(new CCArray()),
      m_costs(new CCArray()),
      m_effects(new CCArray())
{
}

UpgradeLevel::~UpgradeLevel()
{
    m_prerequisiteGroups->release();
    m_costs->release();
    m_effects->release();
}

bool UpgradeLevel::fail() const
{
    CCLog("%s failed to init", m_logName);
    return false;
}

// Children read before a failure stay in the arrays, and a second call would append to them, so
// use a fresh object for each element.
bool UpgradeLevel::initWithXml(const TiXmlElement* element)
{
    RecordReader attributes(element, nullptr);
    attributes.integer("level", &m_level).integer64("duration", &m_duration);
    if (!attributes.ok()) return fail();
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const char* name = child->Value();
        if (std::strcmp(name, "prerequisite") == 0) {
            auto* prerequisite = new BuildingPrerequisite();
            const bool read = prerequisite->initWithXml(child);
            if (read) addPrerequisite(prerequisite);
            // Released before the result is tested, so that both outcomes give back the reference
            // from new; after a success the group's array keeps the prerequisite alive.
            prerequisite->release();
            if (!read) return fail();
        } else if (std::strcmp(name, "cost") == 0) {
            Cost* cost = Cost::createWithXml(child);
            if (cost == nullptr) continue;
            m_costs->addObject(cost);
            cost->release();
        } else if (std::strcmp(name, "effect") == 0) {
            auto* effect = new Effect();
            const bool read = effect->initWithXml(child);
            if (read) m_effects->addObject(effect);
            effect->release();
            if (!read) return fail();
        }
    }
    return true;
}

// Prerequisites with group numbers 2, 5, 2 end up as two groups: 2 with two entries, then 5 with
// one.
void UpgradeLevel::addPrerequisite(BuildingPrerequisite* prerequisite)
{
    for (unsigned int i = 0; i < m_prerequisiteGroups->count(); ++i) {
        auto* group = static_cast<BuildingPrerequisiteGroup*>(m_prerequisiteGroups->objectAtIndex(i));
        if (group->getGroup() == prerequisite->getGroup()) {
            group->getPrerequisites()->addObject(prerequisite);
            return;
        }
    }
    auto* group = new BuildingPrerequisiteGroup();
    group->setGroup(prerequisite->getGroup());
    m_prerequisiteGroups->addObject(group);
    group->release();
    // The group is still valid after the release because m_prerequisiteGroups holds a reference to
    // it.
    group->getPrerequisites()->addObject(prerequisite);
}

UpgradeLevel* UpgradeLevel::levelAt(CCArray* levels, int32_t index)
{
    if (index < 0 || static_cast<unsigned int>(index) >= levels->count()) return nullptr;
    return static_cast<UpgradeLevel*>(levels->objectAtIndex(static_cast<unsigned int>(index)));
}

UpgradeLevel* UpgradeLevel::levelNumbered(CCArray* levels, int32_t level)
{
    // Checked first, so that level - 1 cannot overflow.
    if (level <= 0) return nullptr;
    // Position decides, not the entry's own getLevel(), so the list must run in order from level
    // 1.
    return levelAt(levels, level - 1);
}

// The index counts from 0: index 3 means the fourth level. Only the effect type is compared, and
// the result still belongs to its level.
Effect* UpgradeLevel::findEffectAtLevel(CCArray* levels, int32_t index, const Effect* effect)
{
    UpgradeLevel* level = levelAt(levels, index);
    if (level == nullptr) return nullptr;
    CCArray* effects = level->getEffects();
    for (unsigned int i = 0; i < effects->count(); ++i) {
        auto* candidate = static_cast<Effect*>(effects->objectAtIndex(i));
        if (candidate->getType() == effect->getType()) return candidate;
    }
    return nullptr;
}
