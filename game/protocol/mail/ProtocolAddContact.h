#pragma once

#include "protocol/mail/ProtocolContactRequest.h"

// Request 40151: adds a player to the friends (kind 1) or the blocked list (kind 0).
class ProtocolAddContact : public ProtocolContactRequest
{
public:
    static constexpr int32_t kCode = 40151;

    ProtocolAddContact(Player* player, uint8_t kind) : ProtocolContactRequest(kCode, player, kind) {}

    void onSuccess() override;
};
