#pragma once

#include "framework/net/MIProtocolResponse.h"

class CampaignData;

// Reads the player's progress on the levels of one campaign into its progress record.
class ProtocolQueryLevelData : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40452;

    // The progress record is retained and filled by the reply.
    // The progress of a campaign the data has: screens find it by the campaign's id.
    explicit ProtocolQueryLevelData(CampaignData* campaignData);
    ~ProtocolQueryLevelData() override;

    void encode() override;
    void onSuccess() override;

    virtual CampaignData* getCampaignData() const { return m_campaignData; }

private:
    CampaignData* m_campaignData;
};
