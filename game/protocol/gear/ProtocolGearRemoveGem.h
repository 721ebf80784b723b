#pragma once

#include "protocol/gear/ProtocolGearStateRequest.h"

// Request 40360: takes the gem out of a slot of a held gear.
class ProtocolGearRemoveGem : public ProtocolGearStateRequest
{
public:
    static constexpr int32_t kCode = 40360;

    // The third argument is not used.
    ProtocolGearRemoveGem(int32_t gearId, int32_t gemSlot, int32_t)
        : ProtocolGearStateRequest(kCode, gearId), m_gemSlot(gemSlot)
    {
    }

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual int32_t getGemSlot() const { return m_gemSlot; }

private:
    int32_t m_gemSlot;
};
