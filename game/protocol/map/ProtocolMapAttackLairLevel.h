#pragma once

#include "protocol/army/ProtocolArmyRequest.h"

class WorldMapCoord;

// Fetches the fight at a lair for an army standing there; the client then fights it itself.
class ProtocolMapAttackLairLevel : public ProtocolArmyRequest
{
public:
    static constexpr int32_t kCode = 40612;

    // The place to show after the fight (null outside the world map) and the army; both
    // retained.
    ProtocolMapAttackLairLevel(WorldMapCoord* returnTarget, TroopArmy* army);
    ~ProtocolMapAttackLairLevel() override;

    void onSuccess() override;
    void onFailure() override;

private:
    WorldMapCoord* m_returnTarget;
};
