#pragma once

#include "protocol/army/ProtocolMarchRequest.h"

class Player;

// Sends troops to reinforce an ally's city, or the wonder when there is no ally.
class ProtocolMapGarrison : public ProtocolMarchRequest
{
public:
    static constexpr int32_t kCode = 40610;

    // The ally's summary, or null for the wonder.
    ProtocolMapGarrison(Player* ally, CCArray* troops);

    void encode() override;

    virtual Player* getTarget() const;
};
