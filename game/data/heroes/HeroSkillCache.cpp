/*
 * Loads the hero skill records through the shared record helpers and finds them by id; the cache
 * owns the array until unload or destruction.
 */
#include "data/heroes/HeroSkillCache.h"

#include "data/DataRecords.h"
#include "data/heroes/HeroSkill.h"

HeroSkillCache::~HeroSkillCache()
{
    unload();
}

int HeroSkillCache::load()
{
    return DataRecords::load<HeroSkill>("hero_skill.xml", "hero_skill", "HeroSkill", &m_heroSkills);
}

void HeroSkillCache::unload()
{
    RecordReader::drop(&m_heroSkills);
}

HeroSkill* HeroSkillCache::getHeroSkill(int32_t id) const
{
    return RecordReader::findById<HeroSkill>(m_heroSkills, id);
}
