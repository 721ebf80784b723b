#pragma once

#include <cstdint>

#include "core/math/CCGeometry.h"

// The arithmetic between the scroll view's content offset and world cells: the container holds
// whole blocks of cells starting at the display origin, rows growing downward. All divisions
// truncate toward zero.
class WorldMapViewport
{
public:
    struct Range
    {
        int32_t firstRow = 0;
        int32_t lastRow = 0;
        int32_t firstColumn = 0;
        int32_t lastColumn = 0;
    };

    // Layer size in points, one block's size in points, cells per block side, blocks per window
    // vertically and horizontally.
    WorldMapViewport(const CCSize& layer, const CCSize& block, int32_t blockCells, int32_t rowBlocks,
                     int32_t columnBlocks);

    void setOrigin(int32_t row, int32_t column)
    {
        m_originRow = row;
        m_originColumn = column;
    }
    int32_t getOriginRow() const { return m_originRow; }
    int32_t getOriginColumn() const { return m_originColumn; }

    float getCellWidth() const { return m_cellWidth; }
    float getCellHeight() const { return m_cellHeight; }
    float getContainerWidth() const { return m_block.width * static_cast<float>(m_columnBlocks); }
    float getContainerHeight() const { return m_block.height * static_cast<float>(m_rowBlocks); }

    // The content offset that puts the cell's centre at the layer's centre.
    float offsetXForColumn(int32_t column) const;
    float offsetYForRow(int32_t row) const;

    // Cells on screen at the offset (bounds inclusive).
    Range visibleRange(const CCPoint& offset) const;
    int32_t centreRow(const CCPoint& offset) const;
    int32_t centreColumn(const CCPoint& offset) const;
    // Within half a block of a container edge.
    bool isNearEdge(const CCPoint& offset) const;
    // The offset change that keeps the picture still when the origin moves to the new cell.
    CCPoint shiftForOrigin(int32_t newRow, int32_t newColumn) const;

private:
    CCSize m_layer;
    CCSize m_block;
    int32_t m_rowBlocks;
    int32_t m_columnBlocks;
    float m_cellWidth;
    float m_cellHeight;
    int32_t m_originRow = 0;
    int32_t m_originColumn = 0;
};
