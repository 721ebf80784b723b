#pragma once

#include "protocol/army/ProtocolMarchRequest.h"

class WorldMapItemResource;

// Sends an army to gather from a resource site.
class ProtocolMapHarvest : public ProtocolMarchRequest
{
public:
    static constexpr int32_t kCode = 40605;

    ProtocolMapHarvest(WorldMapItemResource* target, CCArray* troops);

    void encode() override;

    virtual WorldMapItemResource* getTarget() const;
};
