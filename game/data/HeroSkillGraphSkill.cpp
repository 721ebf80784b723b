/*
 * Adds a skill id to the shared graph attributes and looks the skill up in the skill cache on each
 * call, keeping no pointer to it.
 */
#include "data/HeroSkillGraphSkill.h"

#include "data/DataRecordReader.h"
#include "data/HeroSkillCache.h"

bool HeroSkillGraphSkill::initWithXml(const TiXmlElement* element)
{
    if (!HeroSkillGraph::initWithXml(element)) return false;
    DataRecordReader r(element, "HeroSkillGrap");
    r.integer("skill_id", &m_skillId);
    return r.ok();
}

HeroSkill* HeroSkillGraphSkill::getHeroSkill() const
{
    return HeroSkillCache::sharedHeroSkillCache()->getHeroSkill(m_skillId);
}
