#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"

// Pays for new offers of the gem merchant.
class ProtocolGemShopRefresh : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40554;

    ProtocolGemShopRefresh() { setCode(kCode); }

    // Two property updates, then the shop state as for the query.
    void onSuccess() override;
    // 20013: one property update.
    void onFailure() override;
};
