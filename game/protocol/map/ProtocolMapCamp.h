#pragma once

#include "protocol/army/ProtocolMarchRequest.h"

class WorldMapItem;

// Sends an army to camp on a cell.
class ProtocolMapCamp : public ProtocolMarchRequest
{
public:
    static constexpr int32_t kCode = 40609;

    ProtocolMapCamp(WorldMapItem* target, CCArray* troops);

    void encode() override;

    virtual WorldMapItem* getTarget() const;
};
