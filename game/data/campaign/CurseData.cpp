/*
 * Holds a reference to the skill behind a curse, so the source stays valid while the curse lives.
 */
#include "data/campaign/CurseData.h"

#include "data/campaign/CampaignEnemySkillData.h"

CurseData::CurseData(CampaignEnemySkillData* source, int32_t turns)
    : m_source(source), m_remainingTurns(turns)
{
    if (m_source != nullptr) m_source->retain();
}

CurseData::~CurseData()
{
    if (m_source != nullptr) m_source->release();
}
