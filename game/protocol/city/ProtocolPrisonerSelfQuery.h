#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/ProtocolFields.h"

class Player;

// Asks who holds the player's own hero.
class ProtocolPrisonerSelfQuery : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40704;
    static constexpr int32_t kErrorNotCaptured = ProtocolFields::kErrorAlreadyDone;

    ProtocolPrisonerSelfQuery() { setCode(kCode); }
    ~ProtocolPrisonerSelfQuery() override;

    void onSuccess() override;
    void onFailure() override;

    // The holder's summary, owned by the message; null until a successful reply.
    virtual Player* getCaptor() const { return m_captor; }

private:
    Player* m_captor = nullptr;
};
