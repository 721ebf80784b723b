#pragma once

#include "protocol/account/PlayerSummaryRequest.h"

// Invites a player into the player's alliance.
class ProtocolAllianceInvite : public PlayerSummaryRequest
{
public:
    static constexpr int32_t kCode = 40318;

    explicit ProtocolAllianceInvite(Player* player) : PlayerSummaryRequest(kCode, player) {}
};
