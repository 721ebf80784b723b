#pragma once

#include "protocol/map/ProtocolMapWindowRequest.h"

// Moves the player's city to a chosen free cell, or anywhere with row and column -1.
class ProtocolMapTeleport : public ProtocolMapWindowRequest
{
public:
    static constexpr int32_t kCode = 40616;

    // With a window the reply refills it around the city's new place.
    ProtocolMapTeleport(WorldMap* worldMap, int32_t row, int32_t column)
        : ProtocolMapWindowRequest(kCode, worldMap, row, column)
    {
    }

    void encode() override;
    void onSuccess() override;
};
