/*
 * Declares the garrison request, which sends no fields of its own and holds two sizes and a slot
 * list for the caller.
 */
#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCArray;

// Asks for the wonder's garrison.
class ProtocolBuildingQueryWonderGarrison : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40522;

    ProtocolBuildingQueryWonderGarrison();
    ~ProtocolBuildingQueryWonderGarrison() override;

    void onSuccess() override;

    virtual int32_t getGarrisonSize() const { return m_size; }
    virtual int32_t getGarrisonSizeMax() const { return m_sizeMax; }
    // TroopArmySlots.
    virtual CCArray* getSlots() const { return m_slots; }

private:
    // Both sizes stay 0 until a reply with all its slots was read.
    int32_t m_size = 0;
    int32_t m_sizeMax = 0;
    CCArray* m_slots;
};
