#pragma once

#include "protocol/city/PrisonerRewardRequest.h"

// Sets a held hero free, for a reward.
class ProtocolPrisonerRelease : public PrisonerRewardRequest
{
public:
    static constexpr int32_t kCode = 40701;

    explicit ProtocolPrisonerRelease(Player* prisoner) : PrisonerRewardRequest(kCode, prisoner) {}
};
