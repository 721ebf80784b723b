#pragma once

#include <cstdint>

#include "core/CCObject.h"

// A place for the map screens to show, as (row, column).
class WorldMapCoord : public CCObject
{
public:
    // A new place owned by the caller.
    static WorldMapCoord* create(int32_t row, int32_t column);

    virtual int32_t getRow() const { return m_row; }
    virtual void setRow(int32_t row) { m_row = row; }
    virtual int32_t getColumn() const { return m_column; }
    virtual void setColumn(int32_t column) { m_column = column; }

private:
    WorldMapCoord(int32_t row, int32_t column) : m_row(row), m_column(column) {}

    int32_t m_row;
    int32_t m_column;
};
