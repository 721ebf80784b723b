#pragma once

#include "protocol/mail/ProtocolContactRequest.h"

// Request 40152: removes a player from the friends (kind 1) or the blocked list (kind 0).
class ProtocolDeleteContact : public ProtocolContactRequest
{
public:
    static constexpr int32_t kCode = 40152;

    ProtocolDeleteContact(Player* player, uint8_t kind) : ProtocolContactRequest(kCode, player, kind) {}

    void onSuccess() override;
};
