#pragma once

#include "protocol/account/PlayerSummaryRequest.h"

// Expels a member from the alliance.
class ProtocolAllianceExpel : public PlayerSummaryRequest
{
public:
    static constexpr int32_t kCode = 40313;

    explicit ProtocolAllianceExpel(Player* player) : PlayerSummaryRequest(kCode, player) {}
};
