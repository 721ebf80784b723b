/*
 * Holds the enemy records of one XML file through the shared DataRecords helpers, which get the
 * address of the array pointer so that they can replace the array itself.
 */
#include "data/CampaignEnemyCache.h"

#include "data/CampaignEnemy.h"
#include "data/DataRecords.h"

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
    DataRecords::releaseArray(&m_campaignEnemies);
}

CampaignEnemy* CampaignEnemyCache::getCampaignEnemy(int32_t id) const
{
    return DataRecords::find<CampaignEnemy>(m_campaignEnemies, id);
}
