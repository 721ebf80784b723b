#pragma once

#include "protocol/army/ProtocolArmyRequest.h"

// Calls an army back to the city: a camp, a garrison or a lair army.
class ProtocolArmyReturn : public ProtocolArmyRequest
{
public:
    static constexpr int32_t kCode = 40653;

    explicit ProtocolArmyReturn(TroopArmy* army) : ProtocolArmyRequest(kCode, army) {}

    void onSuccess() override;
};
