#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/DeferredRead.h"

// What the requests about one held gear share whose replies end with that gear's new state:
// the gear's instance id, and the reading of one record of the player followed by the state.
class ProtocolGearStateRequest : public MIProtocolResponse
{
public:
    ProtocolGearStateRequest(int32_t code, int32_t gearId);

    virtual int32_t getGearId() const { return m_gearId; }

protected:
    // Reads the record of the kind, then the gear's state; both go into the player once the reply
    // was read whole. A gear the player no longer holds is read past and logged.
    void readRecordAndGearState(DeferredRead::PlayerRecord first);

private:
    int32_t m_gearId;
};
