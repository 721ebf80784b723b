/*
 * Sends a campaign's id and fills the same CampaignData from the reply, so the request holds a
 * reference to it until destroyed.
 */
#include "protocol/campaign/ProtocolQueryLevelData.h"

#include "data/campaign/Campaign.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/campaign/CampaignData.h"
#include "protocol/ProtocolFields.h"

ProtocolQueryLevelData::ProtocolQueryLevelData(CampaignData* campaignData) : m_campaignData(campaignData)
{
    setCode(kCode);
    m_campaignData->retain();
}

ProtocolQueryLevelData::~ProtocolQueryLevelData()
{
    m_campaignData->release();
}

void ProtocolQueryLevelData::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_campaignData->getCampaign()->getId());
}

void ProtocolQueryLevelData::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const bool updated = ProtocolFields::readPropertyUpdate(buffer) >= 0;
    // The levels follow the property update; if that fails, readLevels is not called and the
    // progress keeps the levels it had.
    ProtocolFields::readsHeld(this, updated && m_campaignData->readLevels(buffer));
}
