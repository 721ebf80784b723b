#pragma once

#include "framework/net/MIProtocolResponse.h"

class GearData;

// Request 40351: forges a gear from a gear craft, with gear essence added (0 from the plain
// forge button).
class ProtocolGearForge : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40351;

    ProtocolGearForge(int32_t craftId, int32_t essenceAmount);
    ~ProtocolGearForge() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual int32_t getCraftId() const { return m_craftId; }
    virtual int32_t getEssenceAmount() const { return m_essenceAmount; }
    // The property or item that a 20013 failure found lacking; 0 otherwise.
    virtual int32_t getLackingId() const { return m_lackingId; }
    // The forged gear, or null; owned (the player's gear list holds it too).
    virtual GearData* getGear() const { return m_gear; }

private:
    // The craft's stock, a property update, the new gear or (wholeList) every gear, and another
    // property update; applied once all were read.
    void readForgeState(bool wholeList);

    int32_t m_craftId;
    int32_t m_essenceAmount;
    int32_t m_lackingId = 0;
    GearData* m_gear = nullptr;
};
