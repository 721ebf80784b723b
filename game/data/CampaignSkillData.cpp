/*
 * Reads a skill id and two values from a reply and resolves the id through the skill cache, so
 * that cache must be loaded first.
 */
#include "data/CampaignSkillData.h"

#include "data/CampaignSkill.h"
#include "data/CampaignSkillCache.h"
#include "data/DataRecords.h"
#include "framework/net/MISocketBuffer.h"

CampaignSkillData::~CampaignSkillData()
{
    if (m_skill != nullptr) m_skill->release();
}

bool CampaignSkillData::readFromBuffer(MISocketBuffer* buffer)
{
    const int32_t id = buffer->readInt32();
    DataRecords::assign(&m_skill, CampaignSkillCache::sharedCampaignSkillCache()->getCampaignSkill(id));
    m_valueA = buffer->readInt32();
    m_valueB = buffer->readInt32();
    // Checked only at the end, so after false the members may already have been overwritten.
    return !buffer->isOverrun();
}
