/*
 * Ties a skill id to its table record and runs its countdown. Reading sets the first countdown by
 * id, and tickCountdown() then lowers it once a call and restarts it for the periodic skills.
 */
#include "data/campaign/CampaignEnemySkillData.h"

#include "data/DataRecords.h"
#include "data/campaign/CampaignEnemySkill.h"
#include "data/campaign/CampaignSkillCache.h"
#include "framework/net/MISocketBuffer.h"

CampaignEnemySkillData::CampaignEnemySkillData(int32_t skillId) : m_skillId(skillId), m_counterB(100)
{
    DataRecords::assign(&m_skill,
                        CampaignSkillCache::sharedCampaignSkillCache()->getCampaignEnemySkill(skillId));
}

CampaignEnemySkillData::~CampaignEnemySkillData()
{
    if (m_skill != nullptr) m_skill->release();
}

bool CampaignEnemySkillData::readFromBuffer(MISocketBuffer* buffer)
{
    m_skillId = buffer->readInt32();
    // The table record is held by a reference that the destructor releases.
    DataRecords::assign(&m_skill,
                        CampaignSkillCache::sharedCampaignSkillCache()->getCampaignEnemySkill(m_skillId));
    m_counterA = buffer->readInt32();
    m_counterB = buffer->readInt32();
    switch (m_skillId) {
        case 1:
            m_countdown = 1;
            break;
        case 3:
            m_countdown = m_counterA;
            break;
        case 9:
            m_countdown = m_counterB;
            break;
        default:
            m_countdown = 0;
            break;
    }
    return !buffer->isOverrun();
}

bool CampaignEnemySkillData::tickCountdown()
{
    if (m_countdown <= 0) return false;
    --m_countdown;
    // Skill 3 with a counter A of 2 returns false, then true with the countdown back at 2. Skill 1
    // goes from 1 to 0, returns false and stays there. A period of 0 or less never acts.
    if (m_countdown > 0) return false;
    if (m_skillId == 3)
        m_countdown = m_counterA;
    else if (m_skillId == 9)
        m_countdown = m_counterB;
    else
        return false;
    return true;
}
