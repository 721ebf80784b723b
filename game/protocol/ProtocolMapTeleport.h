#pragma once

#include "protocol/ProtocolRequest.h"

class WorldMap;

// Moves the player's city to a chosen free cell, or anywhere with row and column -1.
class ProtocolMapTeleport : public ProtocolRequest
{
public:
    static constexpr int32_t kCode = 40616;

    // With a window (retained) the reply refills it around the city's new place.
    ProtocolMapTeleport(WorldMap* worldMap, int32_t row, int32_t column);
    ~ProtocolMapTeleport() override;

    void encode() override;
    void onSuccess() override;

    virtual WorldMap* getWorldMap() const { return m_worldMap; }
    virtual int32_t getRow() const { return m_row; }
    virtual int32_t getColumn() const { return m_column; }

private:
    WorldMap* m_worldMap;
    int32_t m_row;
    int32_t m_column;
};
