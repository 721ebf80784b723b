/*
 * Holds the shared list of lairs read from "map_lair.xml" and finds them by id. The array exists
 * from construction to destruction, so neither lookups nor the destructor need a null check.
 */
#include "data/MapLairCache.h"

#include <tinyxml.h>

#include "data/MapLair.h"
#include "data/RecordReader.h"
#include "framework/MIXml.h"

namespace {

MapLairCache* s_shared = nullptr;

constexpr const char* kLogText = "MapLair";

}  // namespace

MapLairCache* MapLairCache::sharedMapLairCache()
{
    if (s_shared == nullptr) s_shared = new MapLairCache();
    return s_shared;
}

void MapLairCache::purgeSharedMapLairCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

MapLairCache::MapLairCache() : m_mapLairs(RecordReader::newArray()) {}

MapLairCache::~MapLairCache()
{
    m_mapLairs->release();
}

int MapLairCache::load()
{
    auto document = MIXml::readDocument("map_lair.xml");
    const TiXmlElement* root = MIXml::root(document.get());
    if (root == nullptr) return RecordReader::failed(kLogText);
    // Comes after the root check, so an unreadable file doesn't empty the cache.
    unload();
    return RecordReader::readChildren<MapLair>(root, "map_lair", m_mapLairs, kLogText) ? 1 : 0;
}

void MapLairCache::unload()
{
    // The array is replaced, not emptied: a caller that retained the old one keeps its lairs.
    m_mapLairs->release();
    m_mapLairs = RecordReader::newArray();
}

MapLair* MapLairCache::getMapLair(int32_t id) const
{
    return RecordReader::findById<MapLair>(m_mapLairs, id);
}
