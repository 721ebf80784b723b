/*
 * Turns a map-cell record into an item of the class its leading type selects, with vacant land as
 * the fallback. createFromBuffer picks the class and then calls the virtual readFromBuffer, where
 * a subclass runs the base reader first and reads its own fields after it.
 */
#include "model/map/WorldMapItem.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/map/WorldMapItemCamp.h"
#include "model/map/WorldMapItemCity.h"
#include "model/map/WorldMapItemLair.h"
#include "model/map/WorldMapItemResource.h"

WorldMapItem* WorldMapItem::create(int32_t row, int32_t column)
{
    auto* item = new WorldMapItem();
    item->m_row = row;
    item->m_column = column;
    return item;
}

WorldMapItem* WorldMapItem::createFromBuffer(MISocketBuffer* buffer)
{
    const int32_t type = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return nullptr;
    WorldMapItem* item = nullptr;
    switch (type) {
        case 0:
            item = new WorldMapItemCity();
            break;
        case 1:
            item = new WorldMapItemResource();
            break;
        case 2:
            item = new WorldMapItemLair();
            break;
        case 3:
            item = new WorldMapItemCamp();
            break;
        default:
            // The item keeps type -1, not the number received: a type of 7 gives a cell whose
            // getType is -1, and nothing after the level is consumed.
            item = new WorldMapItem();
            break;
    }
    if (item->readFromBuffer(buffer)) return item;
    // Drops the only reference, so the half-read item is destroyed.
    item->release();
    return nullptr;
}

bool WorldMapItem::readFromBuffer(MISocketBuffer* buffer)
{
    m_row = buffer->readInt32();
    m_column = buffer->readInt32();
    m_level = buffer->readInt32();
    return ModelRead::intact(buffer);
}

CCString* WorldMapItem::getTitle() const
{
    return safeFormatString("%s", getString("vacant_land"));
}

const char* WorldMapItem::nameOf(const Player* owner)
{
    if (owner->getName() == nullptr) return "";
    return owner->getName()->getCString();
}
