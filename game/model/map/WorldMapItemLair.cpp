/*
 * Reads a lair id and a clear count, then resolves the id through the lair table, which supplies
 * the image and the name.
 */
#include "model/map/WorldMapItemLair.h"

#include "core/CCString.h"
#include "data/map/MapLair.h"
#include "data/map/MapLairCache.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"

WorldMapItemLair::~WorldMapItemLair()
{
    if (m_mapLair != nullptr) m_mapLair->release();
}

bool WorldMapItemLair::readFromBuffer(MISocketBuffer* buffer)
{
    if (!WorldMapItem::readFromBuffer(buffer)) return false;
    const int32_t lairId = buffer->readInt32();
    m_clearCount = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return false;
    // Looked up only once the record is known to be whole. The getters below accept a null lair,
    // so an unknown id does not fail the read.
    assignRetained(m_mapLair, MapLairCache::sharedMapLairCache()->getMapLair(lairId));
    return true;
}

const char* WorldMapItemLair::getImageName() const
{
    if (m_mapLair == nullptr || m_mapLair->getImage() == nullptr) return nullptr;
    return m_mapLair->getImage()->getCString();
}

CCString* WorldMapItemLair::getTitle() const
{
    // Without a name the level still shows: level 5 gives " Lv5", leading space included.
    const char* name =
        m_mapLair != nullptr && m_mapLair->getName() != nullptr ? m_mapLair->getName()->getCString() : "";
    return safeFormatString("%s Lv%d", name, getLevel());
}
