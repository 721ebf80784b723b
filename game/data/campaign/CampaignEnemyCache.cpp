/*
 * Fills a single array of enemy kinds through the shared record loader and searches it by id; the
 * destructor drops whatever is still held.
 */
#include "data/campaign/CampaignEnemyCache.h"

#include "data/DataRecords.h"
#include "data/campaign/CampaignEnemy.h"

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
    RecordReader::drop(&m_campaignEnemies);
}

CampaignEnemy* CampaignEnemyCache::getCampaignEnemy(int32_t id) const
{
    // The array is still null here if nothing has been loaded.
    return RecordReader::findById<CampaignEnemy>(m_campaignEnemies, id);
}
