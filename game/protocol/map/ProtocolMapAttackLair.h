#pragma once

#include "protocol/army/ProtocolMarchRequest.h"

class WorldMapItemLair;

// Sends an army to a monster lair; the fight itself is fetched or run later.
class ProtocolMapAttackLair : public ProtocolMarchRequest
{
public:
    static constexpr int32_t kCode = 40611;

    ProtocolMapAttackLair(WorldMapItemLair* target, CCArray* troops);

    void encode() override;
    void onFailure() override;

    virtual WorldMapItemLair* getTarget() const;
};
