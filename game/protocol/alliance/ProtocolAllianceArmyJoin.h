#pragma once

#include "protocol/army/ProtocolMarchRequest.h"

class TroopArmy;

// Sends troops to join a rally of the alliance.
class ProtocolAllianceArmyJoin : public ProtocolMarchRequest
{
public:
    static constexpr int32_t kCode = 40322;

    // The rallying army and the troop choices are retained.
    ProtocolAllianceArmyJoin(TroopArmy* army, CCArray* troops);

    // The code, the army's location and the troop list.
    void encode() override;

    virtual TroopArmy* getArmy() const;
};
