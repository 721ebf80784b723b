#pragma once

#include "framework/net/MIProtocolResponse.h"

class GearData;

// Request 40355: equips (action 1) or unequips (action 0) a held gear.
class ProtocolGearUse : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40355;

    // The gear is retained; without one the id -1 is sent.
    // The gear its detail popup shows.
    ProtocolGearUse(GearData* gear, int32_t action);
    ~ProtocolGearUse() override;

    void encode() override;
    void onSuccess() override;

    virtual GearData* getGear() const { return m_gear; }
    virtual bool isEquip() const { return m_action == 1; }

private:
    GearData* m_gear;
    int32_t m_action;
};
