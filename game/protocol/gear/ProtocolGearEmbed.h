#pragma once

#include "protocol/gear/ProtocolGearStateRequest.h"

// Request 40354: embeds a rune into a held gear.
class ProtocolGearEmbed : public ProtocolGearStateRequest
{
public:
    static constexpr int32_t kCode = 40354;

    // The second argument is not used.
    ProtocolGearEmbed(int32_t gearId, int32_t) : ProtocolGearStateRequest(kCode, gearId) {}

    void encode() override;
    void onSuccess() override;
    void onFailure() override;
};
