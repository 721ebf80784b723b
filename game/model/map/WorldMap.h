#pragma once

#include <cstdint>
#include <vector>

#include "core/CCObject.h"

class CCArray;
class MISocketBuffer;
class PendingOrderTroopMarch;
class WorldMapItem;

// The part of the world the client holds: whole blocks of cells around a focus cell, with the
// marches in view. Its size is fixed from the game constants when it is made.
class WorldMap : public CCObject
{
public:
    WorldMap();
    ~WorldMap() override;
    // A new window owned by the caller, every cell empty.
    static WorldMap* create();
    // A new window owned by the caller, focused on the cell and aligned around it, ready for the
    // map query of that place.
    static WorldMap* createAround(int32_t row, int32_t column);

    virtual int32_t getOriginRow() const { return m_originRow; }
    virtual void setOriginRow(int32_t row) { m_originRow = row; }
    virtual int32_t getOriginColumn() const { return m_originColumn; }
    virtual void setOriginColumn(int32_t column) { m_originColumn = column; }
    virtual int32_t getViewRow() const { return m_viewRow; }
    virtual void setViewRow(int32_t row) { m_viewRow = row; }
    virtual int32_t getViewColumn() const { return m_viewColumn; }
    virtual void setViewColumn(int32_t column) { m_viewColumn = column; }
    virtual int32_t getFocusRow() const { return m_focusRow; }
    virtual void setFocusRow(int32_t row) { m_focusRow = row; }
    virtual int32_t getFocusColumn() const { return m_focusColumn; }
    virtual void setFocusColumn(int32_t column) { m_focusColumn = column; }
    virtual int32_t getMinRow() const { return m_minRow; }
    virtual void setMinRow(int32_t row) { m_minRow = row; }
    virtual int32_t getMaxRow() const { return m_maxRow; }
    virtual void setMaxRow(int32_t row) { m_maxRow = row; }
    virtual int32_t getMinColumn() const { return m_minColumn; }
    virtual void setMinColumn(int32_t column) { m_minColumn = column; }
    virtual int32_t getMaxColumn() const { return m_maxColumn; }
    virtual void setMaxColumn(int32_t column) { m_maxColumn = column; }
    virtual CCArray* getMarches() const { return m_marches; }

    // Rows and columns of cells in the window; 0 when the constants give no sane size.
    int32_t getRowCount() const { return m_rowCount; }
    int32_t getColumnCount() const { return m_columnCount; }

    // The origin of a window around a cell: one whole block before the cell's block, kept
    // within the world's bounds.
    int32_t getAlignedOriginRow(int32_t row) const;
    int32_t getAlignedOriginColumn(int32_t column) const;

    // Every cell becomes vacant land at its world row and column.
    void reset();
    // Per block row and block column: int32 n and n items; then int32 n and n orders (the
    // marches). Items outside the window are dropped; a later item for a cell replaces an
    // earlier one. False at a cut or hostile record, with the window left as it was.
    bool readFromBuffer(MISocketBuffer* buffer);

    // Null outside the window.
    WorldMapItem* getItem(int32_t row, int32_t column) const;
    // Retains the item; a cell outside the window is left alone.
    void setItem(int32_t row, int32_t column, WorldMapItem* item);

    PendingOrderTroopMarch* getMarch(int32_t orderId, int64_t ownerId) const;
    // The first march arrived or staying (phases 2 and 3) at the cell, other than except.
    PendingOrderTroopMarch* getMarchStayingAt(int32_t row, int32_t column,
                                              PendingOrderTroopMarch* except) const;
    // The first march staying (phase 3) at the cell.
    PendingOrderTroopMarch* getMarchAtTarget(int32_t row, int32_t column) const;
    // Forgets what the map screens drew: cell flags and the marches' display phases.
    void clearDisplayMarks();

    // The largest window side in cells: constants past it make no window.
    static constexpr int32_t kMaxSide = 4096;

private:
    // The cell's index, or -1 outside the window.
    int64_t indexOf(int32_t row, int32_t column) const;
    void releaseCells(std::vector<WorldMapItem*>& cells);
    PendingOrderTroopMarch* findMarchAt(int32_t row, int32_t column, int32_t fromPhase,
                                        PendingOrderTroopMarch* except) const;

    int32_t m_originRow = -1;
    int32_t m_originColumn = -1;
    int32_t m_viewRow = -1;
    int32_t m_viewColumn = -1;
    int32_t m_focusRow = -1;
    int32_t m_focusColumn = -1;
    int32_t m_minRow = 0;
    int32_t m_maxRow = 0;
    int32_t m_minColumn = 0;
    int32_t m_maxColumn = 0;
    int32_t m_blockSize = 0;
    int32_t m_rowBlocks = 0;
    int32_t m_columnBlocks = 0;
    int32_t m_rowCount = 0;
    int32_t m_columnCount = 0;
    std::vector<WorldMapItem*> m_cells;
    CCArray* m_marches;
};
