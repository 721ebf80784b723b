#pragma once

#include "framework/net/MIProtocolResponse.h"

class Player;

// What adding and deleting a contact share: the player's summary and the contact kind (1 friend,
// 0 blocked), sent as int64 player id and int32 kind.
class ProtocolContactRequest : public MIProtocolResponse
{
public:
    // The player is retained; without one the id -1 is sent.
    ProtocolContactRequest(int32_t code, Player* player, uint8_t kind);
    ~ProtocolContactRequest() override;

    void encode() override;

    // Not getKind: that is the message's own kind (request or push), which the socket reads.
    virtual uint8_t getContactKind() const { return m_kind; }
    virtual void setContactKind(uint8_t kind) { m_kind = kind; }
    virtual Player* getPlayer() const { return m_player; }

private:
    Player* m_player;
    uint8_t m_kind;
};
