#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"

// Buys one offer of the gem merchant.
class ProtocolGemShopPurchase : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40553;

    // The offer's index in the player's gem shop list.
    explicit ProtocolGemShopPurchase(int32_t index);

    // int32 offer index.
    void encode() override;
    // Property update, item count, int32 relation, int32 flag and, when 1, the new offers;
    // otherwise the offer is marked bought.
    void onSuccess() override;
    // 20019 and 20013: property update, item count, int32 relation, the offer's current state.
    void onFailure() override;

    virtual int32_t getIndex() const { return m_index; }

private:
    int32_t m_index;
};
