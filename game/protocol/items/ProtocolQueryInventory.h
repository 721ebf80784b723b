#pragma once

#include "framework/net/MIProtocolResponse.h"

// Asks for the player's items before the inventory opens.
class ProtocolQueryInventory : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40006;

    ProtocolQueryInventory() { setCode(kCode); }

    void onSuccess() override;
};
