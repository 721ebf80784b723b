#pragma once

#include "protocol/army/ProtocolMarchRequest.h"

// Sends an army against the wonder, at once or as a rally; there is one wonder, so no place.
class ProtocolMapAttackWonder : public ProtocolMarchRequest
{
public:
    static constexpr int32_t kCode = 40614;

    ProtocolMapAttackWonder(CCArray* troops, int32_t rallyWaitIndex);

    void encode() override;

private:
    int32_t m_rallyWaitIndex;
};
