#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class MapLair;

// The lair kinds of "map_lair.xml", in file order.
class MapLairCache : public CCObject, public MICanLoad
{
public:
    static MapLairCache* sharedMapLairCache();
    // Releases the shared instance (tests and teardown).
    static void purgeSharedMapLairCache();

    // 0, logged as "MapLair failed to init", when the file is missing or not XML (the lairs
    // loaded before stay) or a lair lacks an attribute (the lairs before it stay).
    int load() override;
    // Back to no lairs.
    void unload() override;
    // Never null.
    virtual CCArray* getMapLairs() const { return m_mapLairs; }

    // The first lair with the id, or null.
    MapLair* getMapLair(int32_t id) const;

protected:
    MapLairCache();
    ~MapLairCache() override;

private:
    CCArray* m_mapLairs;
};
