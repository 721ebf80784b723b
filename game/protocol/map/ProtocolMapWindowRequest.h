#pragma once

#include "framework/net/MIProtocolResponse.h"

class MISocketBuffer;
class WorldMap;

// Base of the requests whose reply refills a world-map window: they name a cell and hold the
// window to fill.
class ProtocolMapWindowRequest : public MIProtocolResponse
{
public:
    ~ProtocolMapWindowRequest() override;

    virtual WorldMap* getWorldMap() const { return m_worldMap; }
    virtual int32_t getRow() const { return m_row; }
    virtual int32_t getColumn() const { return m_column; }

protected:
    // The window, when there is one, is retained.
    ProtocolMapWindowRequest(int32_t code, WorldMap* worldMap, int32_t row, int32_t column);

    // The window's cells and marches. Cells of the window that lie outside the world stay
    // vacant whatever the reply says of them. False, with the window as it was, when cut short.
    bool readWindow(MISocketBuffer* buffer);

private:
    WorldMap* m_worldMap;
    int32_t m_row;
    int32_t m_column;
};
