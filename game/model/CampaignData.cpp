/*
 * Holds one campaign's progress as read from a socket buffer, linked to its shared Campaign record
 * by id. readFromBuffer reads all three values before it checks the buffer, and assigns them only
 * if that succeeds, so a failed read leaves the object as it was.
 */
#include "model/CampaignData.h"

#include "core/CCArray.h"
#include "data/Campaign.h"
#include "data/CampaignCache.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"

CampaignData::CampaignData() : m_levels(new CCArray())
{
}

CampaignData::~CampaignData()
{
    if (m_campaign != nullptr) m_campaign->release();
    m_levels->release();
}

CampaignData* CampaignData::create()
{
    return new CampaignData();
}

void CampaignData::setCampaign(Campaign* campaign)
{
    assignRetained(m_campaign, campaign);
}

bool CampaignData::readFromBuffer(MISocketBuffer* buffer)
{
    const int32_t id = buffer->readInt32();
    const int32_t stars = buffer->readInt32();
    const bool unlocked = ModelRead::boolean(buffer);
    if (!ModelRead::intact(buffer)) return false;
    setCampaign(CampaignCache::sharedCampaignCache()->getCampaign(id));
    m_stars = stars;
    m_unlocked = unlocked;
    return true;
}
