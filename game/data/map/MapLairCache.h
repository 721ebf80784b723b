#pragma once

#include <cstdint>

#include "data/RecordArrayCache.h"
#include "data/SharedDataCache.h"

class MapLair;

// The lair kinds of "map_lair.xml", in file order.
class MapLairCache : public RecordArrayCache
{
public:
    static MapLairCache* sharedMapLairCache() { return SharedDataCache<MapLairCache>::get(); }
    static void purgeSharedMapLairCache() { SharedDataCache<MapLairCache>::purge(); }

    // 0, logged as "MapLair failed to init", when the file is missing or not XML (the lairs
    // loaded before stay) or a lair lacks an attribute (the lairs before it stay).
    int load() override;
    // Never null.
    virtual CCArray* getMapLairs() const { return records(); }

    // The first lair with the id, or null.
    MapLair* getMapLair(int32_t id) const;

protected:
    friend class SharedDataCache<MapLairCache>;
    MapLairCache() = default;
};
