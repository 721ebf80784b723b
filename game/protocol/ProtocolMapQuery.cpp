/*
 * Asks for the map around a cell and fills the given window with the answer. The request carries
 * the raw row and column, while the window moves to its own aligned origin before the read. If the
 * read fails, the reply is refused and the old origin comes back.
 */
#include "protocol/ProtocolMapQuery.h"

#include "core/CCLog.h"
#include "framework/net/MISocketBuffer.h"
#include "model/WorldMap.h"
#include "model/WorldMapItem.h"

ProtocolMapQuery::ProtocolMapQuery(WorldMap* worldMap, int32_t row, int32_t column)
    : m_worldMap(worldMap), m_row(row), m_column(column)
{
    setCode(kCode);
    // The reply arrives later, so the window is kept alive until the message is destroyed.
    if (m_worldMap != nullptr) m_worldMap->retain();
}

ProtocolMapQuery::~ProtocolMapQuery()
{
    if (m_worldMap != nullptr) m_worldMap->release();
}

void ProtocolMapQuery::encode()
{
    ProtocolRequest::encode();
    getSendBuffer()->writeInt32(m_row);
    getSendBuffer()->writeInt32(m_column);
}

void ProtocolMapQuery::onSuccess()
{
    if (m_worldMap == nullptr) {
        CCLog("protocol %d: no window to fill", getCode());
        return;
    }
    // Saved before the move, because a failed read must leave the window where it was.
    const int32_t oldRow = m_worldMap->getOriginRow();
    const int32_t oldColumn = m_worldMap->getOriginColumn();
    // The origin moves first so that the read keeps exactly the cells of the new window.
    m_worldMap->setOriginColumn(m_worldMap->getAlignedOriginColumn(m_column));
    m_worldMap->setOriginRow(m_worldMap->getAlignedOriginRow(m_row));
    if (!readWindow(m_worldMap, getReceiveBuffer())) {
        refuseReply();
        m_worldMap->setOriginRow(oldRow);
        m_worldMap->setOriginColumn(oldColumn);
    }
}

bool ProtocolMapQuery::readWindow(WorldMap* worldMap, MISocketBuffer* buffer)
{
    if (!worldMap->readFromBuffer(buffer)) return false;
    // A window larger than the world reaches past its edges; nothing stands there.
    const int32_t firstRow = worldMap->getOriginRow();
    const int32_t firstColumn = worldMap->getOriginColumn();
    for (int32_t r = firstRow; r < firstRow + worldMap->getRowCount(); ++r) {
        const bool rowOutside = r < worldMap->getMinRow() || r >= worldMap->getMaxRow();
        for (int32_t c = firstColumn; c < firstColumn + worldMap->getColumnCount(); ++c) {
            // The upper bounds are exclusive. In a world with columns 0 to 100, a window of 10
            // columns from 95 keeps 95 to 99 and has 100 to 104 cleared.
            if (!rowOutside && c >= worldMap->getMinColumn() && c < worldMap->getMaxColumn()) continue;
            WorldMapItem* item = worldMap->getItem(r, c);
            // A missing item or one of type -1 is vacant already and needs no replacement.
            if (item == nullptr || item->getType() == -1) continue;
            WorldMapItem* vacant = WorldMapItem::create(r, c);
            worldMap->setItem(r, c, vacant);
            // The creation reference is dropped, leaving the vacant item to the window.
            vacant->release();
        }
    }
    return true;
}
