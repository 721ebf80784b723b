#pragma once

#include "protocol/city/PrisonerRewardRequest.h"

// Executes a held hero, for a reward.
class ProtocolPrisonerExecute : public PrisonerRewardRequest
{
public:
    static constexpr int32_t kCode = 40702;

    explicit ProtocolPrisonerExecute(Player* prisoner) : PrisonerRewardRequest(kCode, prisoner) {}
};
