#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/ProtocolFields.h"

// Buys the player's own hero free.
class ProtocolPrisonerRescue : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40705;
    static constexpr int32_t kErrorAlreadyFree = ProtocolFields::kErrorAlreadyDone;
    static constexpr int32_t kErrorNotEnoughGold = ProtocolFields::kErrorNotEnough;

    ProtocolPrisonerRescue() { setCode(kCode); }

    void onSuccess() override;
    void onFailure() override;

private:
    // The gold after the price, then (unless the gold fell short) the hero is free.
    void readReply(bool freed);
};
