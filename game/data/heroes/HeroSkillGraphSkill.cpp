/*
 * Reads a skill button's position and skill id; the skill itself is looked up at each call, so
 * nothing is retained here.
 */
#include "data/heroes/HeroSkillGraphSkill.h"

#include "data/RecordReader.h"
#include "data/heroes/HeroSkillCache.h"

bool HeroSkillGraphSkill::initWithXml(const TiXmlElement* element)
{
    if (!HeroSkillGraph::initWithXml(element)) return false;
    RecordReader r(element, "HeroSkillGrap");
    r.integer("skill_id", &m_skillId);
    return r.ok();
}

HeroSkill* HeroSkillGraphSkill::getHeroSkill() const
{
    return HeroSkillCache::sharedHeroSkillCache()->getHeroSkill(m_skillId);
}
