/*
 * Reads a learned skill from the network and swaps the sent id for the record in the shared skill
 * table, so that table has to be loaded before the message is read.
 */
#include "data/heroes/HeroSkillData.h"

#include "core/CCArray.h"
#include "data/DataRecords.h"
#include "data/heroes/HeroSkill.h"
#include "data/heroes/HeroSkillCache.h"
#include "framework/net/MISocketBuffer.h"

HeroSkillData::~HeroSkillData()
{
    if (m_heroSkill != nullptr) m_heroSkill->release();
}

bool HeroSkillData::readFromBuffer(MISocketBuffer* buffer)
{
    const int32_t id = buffer->readInt32();
    setHeroSkill(HeroSkillCache::sharedHeroSkillCache()->getHeroSkill(id));
    m_level = buffer->readInt32();
    return !buffer->isOverrun();
}

void HeroSkillData::setHeroSkill(HeroSkill* skill)
{
    DataRecords::assign(&m_heroSkill, skill);
}

HeroSkillData* HeroSkillData::find(CCArray* learnedSkills, int32_t skillId)
{
    if (learnedSkills == nullptr) return nullptr;
    for (unsigned int i = 0; i < learnedSkills->count(); ++i) {
        auto* learned = static_cast<HeroSkillData*>(learnedSkills->objectAtIndex(i));
        // A record whose id was not in the table has no skill, so the null test must come before
        // getId().
        if (learned->getHeroSkill() != nullptr && learned->getHeroSkill()->getId() == skillId) return learned;
    }
    return nullptr;
}
