#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

// Asks for the gem merchant's offers.
class ProtocolGemShopQuery : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kGemShopQuery;

    ProtocolGemShopQuery() { setCode(kCode); }

    // One property update, then the shop state (relation, refresh count, time to the next
    // offers, the offers).
    void onSuccess() override;
};
