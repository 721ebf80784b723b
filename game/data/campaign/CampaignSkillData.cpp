/*
 * Turns a skill id from the server into the shared cache's skill object, and releases that skill
 * on destruction.
 */
#include "data/campaign/CampaignSkillData.h"

#include "data/DataRecords.h"
#include "data/campaign/CampaignSkill.h"
#include "data/campaign/CampaignSkillCache.h"
#include "framework/net/MISocketBuffer.h"

CampaignSkillData::~CampaignSkillData()
{
    if (m_skill != nullptr) m_skill->release();
}

bool CampaignSkillData::readFromBuffer(MISocketBuffer* buffer)
{
    // The reads must keep this order, and the overrun check comes last, so a false result leaves
    // the fields already overwritten.
    const int32_t id = buffer->readInt32();
    DataRecords::assign(&m_skill, CampaignSkillCache::sharedCampaignSkillCache()->getCampaignSkill(id));
    m_valueA = buffer->readInt32();
    m_valueB = buffer->readInt32();
    return !buffer->isOverrun();
}
