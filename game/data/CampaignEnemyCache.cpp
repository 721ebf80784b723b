#include "data/CampaignEnemyCache.h"

#include "data/CampaignEnemy.h"
#include "data/DataRecords.h"
#include "data/DataXml.h"
#include "data/RecordLookup.h"

CampaignEnemyCache::~CampaignEnemyCache()
{
    unload();
}

int CampaignEnemyCache::load()
{
    return DataRecords::load<CampaignEnemy>("campaign_enemies.xml", "campaign_enemy", "CampaignEnemy",
                                            &m_campaignEnemies);
}

void CampaignEnemyCache::unload()
{
    DataXml::drop(&m_campaignEnemies);
}

CampaignEnemy* CampaignEnemyCache::getCampaignEnemy(int32_t id) const
{
    return findRecordById<CampaignEnemy>(m_campaignEnemies, id);
}
