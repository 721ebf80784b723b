#pragma once

#include "model/map/WorldMapItem.h"

class MapLair;

// A monster lair; an unknown lair id leaves no lair.
class WorldMapItemLair : public WorldMapItem
{
public:
    WorldMapItemLair() : WorldMapItem(2) {}
    ~WorldMapItemLair() override;

    // Then int32 lair id, int32 clear count.
    bool readFromBuffer(MISocketBuffer* buffer) override;
    const char* getImageName() const override;
    CCString* getTitle() const override;

    virtual MapLair* getMapLair() const { return m_mapLair; }
    virtual int32_t getClearCount() const { return m_clearCount; }
    virtual void setClearCount(int32_t count) { m_clearCount = count; }

private:
    MapLair* m_mapLair = nullptr;
    int32_t m_clearCount = 0;
};
