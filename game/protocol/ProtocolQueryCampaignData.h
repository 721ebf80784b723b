#pragma once

#include "protocol/ProtocolRequest.h"

// Reads the player's progress on every campaign.
class ProtocolQueryCampaignData : public ProtocolRequest
{
public:
    static constexpr int32_t kCode = 40451;

    ProtocolQueryCampaignData() { setCode(kCode); }

    void onSuccess() override;
};
