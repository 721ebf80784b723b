#pragma once

#include "framework/net/MIProtocolResponse.h"

// Buys one more lair attack for today.
class ProtocolLairAttackTimesBuys : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40015;

    ProtocolLairAttackTimesBuys() { setCode(kCode); }

    void onSuccess() override;
    void onFailure() override;
};
