#pragma once

#include "framework/net/MIProtocolResponse.h"

// Reads the player's progress on every campaign.
class ProtocolQueryCampaignData : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40451;

    ProtocolQueryCampaignData() { setCode(kCode); }

    void onSuccess() override;
};
