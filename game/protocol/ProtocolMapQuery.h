#pragma once

#include "protocol/ProtocolRequest.h"

class MISocketBuffer;
class WorldMap;

// Fills a world-map window with the cells and marches around a place.
class ProtocolMapQuery : public ProtocolRequest
{
public:
    static constexpr int32_t kCode = 40601;

    // The window is retained; row and column are sent as given, the window aligns itself.
    ProtocolMapQuery(WorldMap* worldMap, int32_t row, int32_t column);
    ~ProtocolMapQuery() override;

    void encode() override;
    void onSuccess() override;

    virtual WorldMap* getWorldMap() const { return m_worldMap; }
    virtual int32_t getRow() const { return m_row; }
    virtual int32_t getColumn() const { return m_column; }

    // The window's cells and marches. Cells of the window that lie outside the world stay
    // vacant whatever the reply says of them. False, with the window as it was, when cut short.
    static bool readWindow(WorldMap* worldMap, MISocketBuffer* buffer);

private:
    WorldMap* m_worldMap;
    int32_t m_row;
    int32_t m_column;
};
