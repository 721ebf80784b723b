#pragma once

#include "protocol/army/ProtocolMarchRequest.h"

class WorldMapItemCity;

// Sends an army against another player's city, at once or as a rally.
class ProtocolMapAttackCity : public ProtocolMarchRequest
{
public:
    static constexpr int32_t kCode = 40607;

    // rallyWaitIndex picks one of the rally durations of the game constants; 0 attacks at once.
    ProtocolMapAttackCity(WorldMapItemCity* target, CCArray* troops, int64_t ownerId, int32_t rallyWaitIndex);

    void encode() override;
    void onSuccess() override;

    virtual WorldMapItemCity* getTarget() const;

private:
    int64_t m_ownerId;
    int32_t m_rallyWaitIndex;
};
