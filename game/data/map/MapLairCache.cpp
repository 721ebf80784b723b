/*
 * Loads the lair records through the record-array base and finds them by id.
 */
#include "data/map/MapLairCache.h"

#include "data/map/MapLair.h"

int MapLairCache::load()
{
    return loadRecords<MapLair>("map_lair.xml", "map_lair", "MapLair");
}

MapLair* MapLairCache::getMapLair(int32_t id) const
{
    return RecordReader::findById<MapLair>(records(), id);
}
