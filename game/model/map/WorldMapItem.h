#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCString;
class MISocketBuffer;
class Player;

// One cell of the world-map window. The plain class is vacant land (type -1); cities (0),
// resource sites (1), lairs (2) and camps (3) add their fields.
class WorldMapItem : public CCObject
{
public:
    WorldMapItem() : WorldMapItem(-1) {}
    // A new vacant cell owned by the caller.
    static WorldMapItem* create(int32_t row = -1, int32_t column = -1);
    // int32 type, then the item of that class (an unknown type reads as vacant land). A new
    // item owned by the caller; null when the record is cut short.
    static WorldMapItem* createFromBuffer(MISocketBuffer* buffer);

    // int32 row, int32 column, int32 level, then the class's fields; false when cut short.
    virtual bool readFromBuffer(MISocketBuffer* buffer);
    virtual const char* getImageName() const { return nullptr; }
    virtual const char* getOwnerName() const { return ""; }
    // Autoreleased; null when the cell has no title.
    virtual CCString* getTitle() const;
    virtual int32_t getType() const { return m_type; }
    virtual void setType(int32_t type) { m_type = type; }
    virtual int32_t getRow() const { return m_row; }
    virtual void setRow(int32_t row) { m_row = row; }
    virtual int32_t getColumn() const { return m_column; }
    virtual void setColumn(int32_t column) { m_column = column; }
    virtual int32_t getLevel() const { return m_level; }
    virtual void setLevel(int32_t level) { m_level = level; }
    virtual bool isShown() const { return m_shown; }
    virtual void setShown(bool shown) { m_shown = shown; }
    virtual bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible) { m_visible = visible; }

    // Type, row, column and level.
    static constexpr int32_t kMinRecordBytes = 16;

protected:
    explicit WorldMapItem(int32_t type) : m_type(type) {}
    // The owner's name; empty without one.
    static const char* nameOf(const Player* owner);

private:
    int32_t m_type;
    int32_t m_row = -1;
    int32_t m_column = -1;
    int32_t m_level = 0;
    bool m_shown = false;
    bool m_visible = false;
};
