#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"

// Asks for the gem merchant's offers.
class ProtocolGemShopQuery : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40552;

    ProtocolGemShopQuery() { setCode(kCode); }

    // One property update, then the shop state (relation, refresh count, time to the next
    // offers, the offers).
    void onSuccess() override;
};
