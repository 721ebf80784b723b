#pragma once

#include "framework/net/MIProtocolResponse.h"

class Player;

// Asks who holds the player's own hero.
class ProtocolPrisonerSelfQuery : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40704;
    static constexpr int32_t kErrorNotCaptured = 20019;

    ProtocolPrisonerSelfQuery() { setCode(kCode); }
    ~ProtocolPrisonerSelfQuery() override;

    void onSuccess() override;
    void onFailure() override;

    // The holder's summary, owned by the message; null until a successful reply.
    virtual Player* getCaptor() const { return m_captor; }

private:
    Player* m_captor = nullptr;
};
