#pragma once

#include "framework/net/MIProtocolResponse.h"

class CampaignData;

// Request 40358: which campaign levels yield a thing (the forge asks for reward type 3, a gear
// craft, by its id).
class ProtocolQueryObtain : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40358;

    ProtocolQueryObtain(int32_t rewardType, int32_t obtainId);
    ~ProtocolQueryObtain() override;

    void encode() override;
    void onSuccess() override;

    virtual int32_t getObtainId() const { return m_obtainId; }
    // The levels that yield it, with the request's type and id; null before a successful reply.
    // Owned.
    virtual CampaignData* getCampaignData() const { return m_campaignData; }

private:
    int32_t m_rewardType;
    int32_t m_obtainId;
    CampaignData* m_campaignData = nullptr;
};
