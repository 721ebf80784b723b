#include "protocol/campaign/ProtocolQueryLevelData.h"

#include "data/campaign/Campaign.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/campaign/CampaignData.h"
#include "protocol/ProtocolFields.h"

ProtocolQueryLevelData::ProtocolQueryLevelData(CampaignData* campaignData) : m_campaignData(campaignData)
{
    setCode(kCode);
    if (m_campaignData != nullptr) m_campaignData->retain();
}

ProtocolQueryLevelData::~ProtocolQueryLevelData()
{
    if (m_campaignData != nullptr) m_campaignData->release();
}

void ProtocolQueryLevelData::encode()
{
    MIProtocolResponse::encode();
    Campaign* campaign = m_campaignData != nullptr ? m_campaignData->getCampaign() : nullptr;
    getSendBuffer()->writeInt32(campaign != nullptr ? campaign->getId() : -1);
}

void ProtocolQueryLevelData::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const bool updated = ProtocolFields::readPropertyUpdate(buffer) >= 0;
    if (m_campaignData == nullptr) return;
    ProtocolFields::readsHeld(this, updated && m_campaignData->readLevels(buffer));
}
