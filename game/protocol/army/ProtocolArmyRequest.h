#pragma once

#include "framework/net/MIProtocolResponse.h"

class MISocketBuffer;
class TroopArmy;

// Base of the requests about one existing army: they send its location and nothing else.
class ProtocolArmyRequest : public MIProtocolResponse
{
public:
    ~ProtocolArmyRequest() override;

    // The code, then the army's location.
    void encode() override;

    virtual TroopArmy* getArmy() const { return m_army; }

    // The army's location.
    static void writeLocation(MISocketBuffer* buffer, TroopArmy* army);

protected:
    // The army is retained.
    ProtocolArmyRequest(int32_t code, TroopArmy* army);

private:
    TroopArmy* m_army;
};
