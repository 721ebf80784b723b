#pragma once

#include "protocol/map/ProtocolMapWindowRequest.h"

// Fills a world-map window with the cells and marches around a place.
class ProtocolMapQuery : public ProtocolMapWindowRequest
{
public:
    static constexpr int32_t kCode = 40601;

    // Row and column are sent as given; the window aligns itself around them.
    ProtocolMapQuery(WorldMap* worldMap, int32_t row, int32_t column)
        : ProtocolMapWindowRequest(kCode, worldMap, row, column)
    {
    }

    void encode() override;
    void onSuccess() override;
};
