#pragma once

#include "protocol/gear/ProtocolGearStateRequest.h"

// Request 40359: embeds a gem into a slot of a held gear.
class ProtocolGearEmbedGem : public ProtocolGearStateRequest
{
public:
    static constexpr int32_t kCode = 40359;

    ProtocolGearEmbedGem(int32_t gearId, int32_t gemSlot, int32_t gemItemId);

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual int32_t getGemSlot() const { return m_gemSlot; }
    virtual int32_t getGemItemId() const { return m_gemItemId; }

private:
    int32_t m_gemSlot;
    int32_t m_gemItemId;
};
