/*
 * Holds a rectangular window of world cells in one row-major vector, together with the marches
 * reported for it. The constructor fixes the size; the origin has to be set before reset or
 * readFromBuffer, since both place items relative to it. readFromBuffer either takes a complete
 * reply or puts the old cells back. Cell lookups go through indexOf, which rejects positions
 * outside the window, while march lookups scan the march list.
 */
#include "model/map/WorldMap.h"

#include "core/CCArray.h"
#include "data/GameData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/map/WorldMapItem.h"
#include "model/orders/PendingOrderTroopMarch.h"

namespace {

// With blocks of 10, a span of 30 and bounds 0 to 100, cell 57 gives 57 - 7 - 10 = 40. Cell 4
// gives -10 and is raised to 0; cell 95 gives 80 and is pulled back to 70, so the window still
// ends at 100. A block size of 0 or less skips the rounding, which would otherwise divide by zero.
int32_t alignedOrigin(int32_t cell, int32_t blockSize, int32_t span, int32_t low, int32_t high)
{
    const int64_t origin = blockSize > 0 ? static_cast<int64_t>(cell) - cell % blockSize - blockSize : cell;
    if (origin < low) return low;
    const int64_t last = static_cast<int64_t>(high) - span;
    return static_cast<int32_t>(origin <= last ? origin : last);
}

// A window side from the constants; 0 when they make none.
int32_t sideOf(int32_t blocks, int32_t blockSize)
{
    if (blocks <= 0 || blockSize <= 0) return 0;
    // Multiplied in 64 bits, so large constants fail the limit test below instead of overflowing.
    const int64_t side = static_cast<int64_t>(blocks) * blockSize;
    return side <= WorldMap::kMaxSide ? static_cast<int32_t>(side) : 0;
}

}  // namespace

WorldMap::WorldMap() : m_marches(CCArray::create())
{
    m_marches->retain();
    GameData* data = GameData::sharedGameData();
    m_maxRow = data->getWorldMapSize();
    m_maxColumn = data->getWorldMapSize();
    m_blockSize = data->getWorldMapTileSize();
    m_rowCount = sideOf(data->getWorldMapQueryTileRowCount(), m_blockSize);
    m_columnCount = sideOf(data->getWorldMapQueryTileColumnCount(), m_blockSize);
    // One unusable side empties the whole window: no cells, no blocks, and indexOf gives -1 for
    // every position.
    if (m_rowCount == 0 || m_columnCount == 0) m_rowCount = m_columnCount = 0;
    m_rowBlocks = m_rowCount > 0 ? m_rowCount / m_blockSize : 0;
    m_columnBlocks = m_columnCount > 0 ? m_columnCount / m_blockSize : 0;
    // Slots start null; items appear only once reset, readFromBuffer or setItem fills them.
    m_cells.assign(static_cast<size_t>(m_rowCount) * static_cast<size_t>(m_columnCount), nullptr);
}

WorldMap::~WorldMap()
{
    releaseCells(m_cells);
    m_marches->release();
}

WorldMap* WorldMap::create()
{
    return new WorldMap();
}

WorldMap* WorldMap::createAround(int32_t row, int32_t column)
{
    WorldMap* window = create();
    window->setFocusRow(row);
    window->setFocusColumn(column);
    window->setViewRow(window->getAlignedOriginRow(row));
    window->setViewColumn(window->getAlignedOriginColumn(column));
    window->setOriginRow(window->getViewRow());
    window->setOriginColumn(window->getViewColumn());
    return window;
}

int32_t WorldMap::getAlignedOriginRow(int32_t row) const
{
    return alignedOrigin(row, m_blockSize, m_rowCount, m_minRow, m_maxRow);
}

int32_t WorldMap::getAlignedOriginColumn(int32_t column) const
{
    return alignedOrigin(column, m_blockSize, m_columnCount, m_minColumn, m_maxColumn);
}

void WorldMap::releaseCells(std::vector<WorldMapItem*>& cells)
{
    for (WorldMapItem*& item : cells) {
        if (item != nullptr) item->release();
        item = nullptr;
    }
}

// With the origin at row 40, column 40 and 30 columns, row 42, column 45 gives 2 * 30 + 5 = 65.
// The differences are taken in 64 bits so that extreme positions can't wrap round into the window.
int64_t WorldMap::indexOf(int32_t row, int32_t column) const
{
    const int64_t r = static_cast<int64_t>(row) - m_originRow;
    const int64_t c = static_cast<int64_t>(column) - m_originColumn;
    if (r < 0 || r >= m_rowCount || c < 0 || c >= m_columnCount) return -1;
    return r * m_columnCount + c;
}

// Positions come from the origin at the time of the call. Moving the origin later doesn't renumber
// the items, so the cells need another reset or read to match it.
void WorldMap::reset()
{
    for (int32_t r = 0; r < m_rowCount; ++r) {
        for (int32_t c = 0; c < m_columnCount; ++c) {
            WorldMapItem*& cell = m_cells[static_cast<size_t>(r) * m_columnCount + c];
            if (cell != nullptr) cell->release();
            cell = WorldMapItem::create(m_originRow + r, m_originColumn + c);
        }
    }
}

bool WorldMap::readFromBuffer(MISocketBuffer* buffer)
{
    // Read beside the window and take the result only when the whole reply was read.
    std::vector<WorldMapItem*> previous;
    previous.swap(m_cells);
    m_cells.assign(previous.size(), nullptr);
    // Vacant items fill every slot first, so cells the reply doesn't mention become vacant land
    // and the release below always finds an item.
    reset();
    CCArray* marches = CCArray::create();
    bool read = true;
    for (int32_t block = 0; read && block < m_rowBlocks * m_columnBlocks; ++block) {
        const int32_t n = ModelRead::count(buffer, WorldMapItem::kMinRecordBytes);
        read = n >= 0;
        for (int32_t i = 0; read && i < n; ++i) {
            WorldMapItem* item = WorldMapItem::createFromBuffer(buffer);
            read = item != nullptr;
            if (!read) break;
            // The item's own position decides its cell, not the block it arrived in.
            const int64_t index = indexOf(item->getRow(), item->getColumn());
            if (index >= 0) {
                m_cells[static_cast<size_t>(index)]->release();
                // The reference from createFromBuffer passes to the slot, so there is no retain
                // here.
                m_cells[static_cast<size_t>(index)] = item;
            } else {
                item->release();
            }
        }
    }
    // After a failed item the count isn't read at all; -1 carries the failure on to the restore
    // below.
    const int32_t marchCount = read ? ModelRead::count(buffer, 4) : -1;
    read = marchCount >= 0;
    for (int32_t i = 0; read && i < marchCount; ++i) {
        PendingOrder* order = PendingOrder::createFromBuffer(buffer);
        read = order != nullptr;
        // Only marches belong on the map; any other order is skipped.
        if (dynamic_cast<PendingOrderTroopMarch*>(order) != nullptr) marches->addObject(order);
        if (order != nullptr) order->release();
    }
    if (!read) {
        // The new cells are released and nulled before the swap, so previous ends up holding only
        // nulls. m_marches hasn't been touched yet and needs no restoring.
        releaseCells(m_cells);
        m_cells.swap(previous);
        return false;
    }
    releaseCells(previous);
    m_marches->removeAllObjects();
    m_marches->addObjectsFromArray(marches);
    return true;
}

WorldMapItem* WorldMap::getItem(int32_t row, int32_t column) const
{
    const int64_t index = indexOf(row, column);
    return index >= 0 ? m_cells[static_cast<size_t>(index)] : nullptr;
}

void WorldMap::setItem(int32_t row, int32_t column, WorldMapItem* item)
{
    const int64_t index = indexOf(row, column);
    if (index >= 0) assignRetained(m_cells[static_cast<size_t>(index)], item);
}

PendingOrderTroopMarch* WorldMap::getMarch(int32_t orderId, int64_t ownerId) const
{
    for (unsigned int i = 0; i < m_marches->count(); ++i) {
        auto* march = static_cast<PendingOrderTroopMarch*>(m_marches->objectAtIndex(i));
        if (march->getOrderId() == orderId && march->getOwner()->getPlayerId() == ownerId) return march;
    }
    return nullptr;
}

// Accepts phases from fromPhase through 3, so 2 finds arrived and staying marches and 3 only
// staying ones. The target's X is matched with the column and its Y with the row.
PendingOrderTroopMarch* WorldMap::findMarchAt(int32_t row, int32_t column, int32_t fromPhase,
                                              PendingOrderTroopMarch* except) const
{
    for (unsigned int i = 0; i < m_marches->count(); ++i) {
        auto* march = static_cast<PendingOrderTroopMarch*>(m_marches->objectAtIndex(i));
        const int32_t phase = march->getPhase();
        if (march == except || phase < fromPhase || phase > 3) continue;
        // Arrived and staying marches stand on their target.
        if (march->getTargetX() == column && march->getTargetY() == row) return march;
    }
    return nullptr;
}

PendingOrderTroopMarch* WorldMap::getMarchStayingAt(int32_t row, int32_t column,
                                                    PendingOrderTroopMarch* except) const
{
    return findMarchAt(row, column, 2, except);
}

PendingOrderTroopMarch* WorldMap::getMarchAtTarget(int32_t row, int32_t column) const
{
    return findMarchAt(row, column, 3, nullptr);
}

void WorldMap::clearDisplayMarks()
{
    for (WorldMapItem* item : m_cells) {
        // Slots are still null in a window that has not been filled yet.
        if (item == nullptr) continue;
        item->setShown(false);
        item->setVisible(false);
    }
    for (unsigned int i = 0; i < m_marches->count(); ++i) {
        auto* march = static_cast<PendingOrderTroopMarch*>(m_marches->objectAtIndex(i));
        march->setShownPhase(-1);
        march->setRoutePhase(-1);
    }
}
