/*
 * Holds a window for its subclasses and fills it from a reply. readWindow works from the origin in
 * force, so a subclass that moves the window must do so first.
 */
#include "protocol/map/ProtocolMapWindowRequest.h"

#include "model/map/WorldMap.h"
#include "model/map/WorldMapItem.h"

ProtocolMapWindowRequest::ProtocolMapWindowRequest(int32_t code, WorldMap* worldMap, int32_t row,
                                                   int32_t column)
    : m_worldMap(worldMap), m_row(row), m_column(column)
{
    setCode(code);
    if (m_worldMap != nullptr) m_worldMap->retain();
}

ProtocolMapWindowRequest::~ProtocolMapWindowRequest()
{
    if (m_worldMap != nullptr) m_worldMap->release();
}

bool ProtocolMapWindowRequest::readWindow(MISocketBuffer* buffer)
{
    // Callers rule out a null window beforehand; it is used unchecked here.
    WorldMap* worldMap = m_worldMap;
    if (!worldMap->readFromBuffer(buffer)) return false;
    // A window larger than the world reaches past its edges; nothing stands there.
    const int32_t firstRow = worldMap->getOriginRow();
    const int32_t firstColumn = worldMap->getOriginColumn();
    for (int32_t r = firstRow; r < firstRow + worldMap->getRowCount(); ++r) {
        const bool rowOutside = r < worldMap->getMinRow() || r >= worldMap->getMaxRow();
        for (int32_t c = firstColumn; c < firstColumn + worldMap->getColumnCount(); ++c) {
            // Lower bounds are inclusive and upper bounds exclusive: with a minimum column of 0
            // and a maximum of 10, columns -1 and 10 are cleared, while 0 and 9 are kept if their
            // row is inside.
            if (!rowOutside && c >= worldMap->getMinColumn() && c < worldMap->getMaxColumn()) continue;
            WorldMapItem* item = worldMap->getItem(r, c);
            if (item == nullptr || item->getType() == -1) continue;
            WorldMapItem* vacant = WorldMapItem::create(r, c);
            worldMap->setItem(r, c, vacant);
            // The map must hold its own reference, as the one from create is given up here.
            vacant->release();
        }
    }
    return true;
}
