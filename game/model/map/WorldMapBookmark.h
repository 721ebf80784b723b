#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCString;
class MISocketBuffer;

// A place the player saved on the map.
class WorldMapBookmark : public CCObject
{
public:
    WorldMapBookmark() = default;
    ~WorldMapBookmark() override;
    // A new bookmark owned by the caller.
    static WorldMapBookmark* create();

    // string name, int32 row, int32 column; false when cut short.
    virtual bool readFromBuffer(MISocketBuffer* buffer);
    virtual CCString* getName() const { return m_name; }
    virtual int32_t getRow() const { return m_row; }
    virtual void setRow(int32_t row) { m_row = row; }
    virtual int32_t getColumn() const { return m_column; }
    virtual void setColumn(int32_t column) { m_column = column; }

    static constexpr int32_t kMinRecordBytes = 12;

private:
    CCString* m_name = nullptr;
    int32_t m_row = -1;
    int32_t m_column = -1;
};
