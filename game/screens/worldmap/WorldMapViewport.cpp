/*
 * Converts between scroll offsets and world cells, using layer, block and cell sizes fixed at
 * construction and a display origin that can move. The vertical axis is flipped: rows count down
 * from the container's top while offsets are measured from its bottom, so the row formulas bring
 * in the container height and the column formulas do not. The offset functions and the centre
 * functions undo each other. When the origin moves, the shift must be worked out while the old
 * origin is still set.
 */
#include "screens/worldmap/WorldMapViewport.h"

namespace {

// Truncation toward zero; a cell size of 0 (no picture, no constants) counts nothing.
int32_t cellsIn(float points, float cellSize)
{
    // Truncation makes -50 / 100 count 0, so a point less than one cell before the origin still
    // falls in the origin's cell.
    return cellSize > 0 ? static_cast<int32_t>(points / cellSize) : 0;
}

}  // namespace

WorldMapViewport::WorldMapViewport(const CCSize& layer, const CCSize& block, int32_t blockCells, int32_t rowBlocks,
                                   int32_t columnBlocks)
    : m_layer(layer),
      m_block(block),
      m_rowBlocks(rowBlocks),
      m_columnBlocks(columnBlocks),
      m_cellWidth(blockCells > 0 ? block.width / static_cast<float>(blockCells) : 0),
      m_cellHeight(blockCells > 0 ? block.height / static_cast<float>(blockCells) : 0)
{
}

// With cells 100 wide, a layer 800 wide and origin column 10, column 15 gives -(500 + 50 - 400) =
// -150; centreColumn then counts (400 + 150) / 100 = 5 and is back at 15.
float WorldMapViewport::offsetXForColumn(int32_t column) const
{
    return -(m_cellWidth * static_cast<float>(column - m_originColumn) + m_cellWidth / 2 - m_layer.width / 2);
}

float WorldMapViewport::offsetYForRow(int32_t row) const
{
    return -(getContainerHeight() - m_cellHeight * static_cast<float>(row - m_originRow) - m_cellHeight / 2 -
             m_layer.height / 2);
}

// Results are not clamped to the container or the world, so an offset scrolled past an edge can
// give cells outside both.
WorldMapViewport::Range WorldMapViewport::visibleRange(const CCPoint& offset) const
{
    const float height = getContainerHeight();
    Range range;
    range.firstColumn = m_originColumn + cellsIn(-offset.x, m_cellWidth);
    range.lastColumn = m_originColumn + cellsIn(m_layer.width - offset.x, m_cellWidth);
    range.firstRow = m_originRow + cellsIn(height + offset.y - m_layer.height, m_cellHeight);
    range.lastRow = m_originRow + cellsIn(height + offset.y, m_cellHeight);
    return range;
}

int32_t WorldMapViewport::centreRow(const CCPoint& offset) const
{
    return m_originRow + cellsIn(getContainerHeight() + offset.y - m_layer.height / 2, m_cellHeight);
}

int32_t WorldMapViewport::centreColumn(const CCPoint& offset) const
{
    return m_originColumn + cellsIn(m_layer.width / 2 - offset.x, m_cellWidth);
}

bool WorldMapViewport::isNearEdge(const CCPoint& offset) const
{
    const float columns = static_cast<float>(m_columnBlocks);
    const float rows = static_cast<float>(m_rowBlocks);
    // With three blocks of 1000 and a layer of 800, x is inside between -1700 and -500. With a
    // single block the bounds cross (-500 and 300), so every offset counts as near the edge.
    const bool inside = offset.x < -m_block.width / 2 &&
                        offset.x > -columns * m_block.width + m_block.width / 2 + m_layer.width &&
                        offset.y < -m_block.height / 2 &&
                        offset.y > -rows * m_block.height + m_block.height / 2 + m_layer.height;
    return !inside;
}

CCPoint WorldMapViewport::shiftForOrigin(int32_t newRow, int32_t newColumn) const
{
    // By the real change rather than a block: the clamp at the world's edge moves the origin by
    // less, and windows of other block counts by more.
    return CCPoint(m_cellWidth * static_cast<float>(newColumn - m_originColumn),
                   -m_cellHeight * static_cast<float>(newRow - m_originRow));
}
