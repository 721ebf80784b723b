/*
 * Reads a resource site's property id and amount, and derives its image and title from a fixed
 * table keyed by that id. An id outside the table does not fail the read; the cell then has
 * neither image nor title.
 */
#include "model/map/WorldMapItemResource.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"

namespace {

struct Site
{
    int32_t propertyId;
    const char* image;
    const char* nameKey;
};

// A new kind of site needs a row here before it can be drawn or named.
const Site kSites[] = {
    {800001, "map_item_farm_0.png", "map_item_farm"},
    {800002, "map_item_market_0.png", "map_item_silver_mine"},
    {800003, "map_item_mine_0.png", "map_item_ore_mine"},
};

const Site* siteOf(int32_t propertyId)
{
    for (const Site& site : kSites)
        if (site.propertyId == propertyId) return &site;
    return nullptr;
}

}  // namespace

bool WorldMapItemResource::readFromBuffer(MISocketBuffer* buffer)
{
    if (!WorldMapItem::readFromBuffer(buffer)) return false;
    m_propertyId = buffer->readInt32();
    m_amount = buffer->readInt64();
    return ModelRead::intact(buffer);
}

const char* WorldMapItemResource::getImageName() const
{
    const Site* site = siteOf(m_propertyId);
    return site != nullptr ? site->image : nullptr;
}

CCString* WorldMapItemResource::getTitle() const
{
    const Site* site = siteOf(m_propertyId);
    if (site == nullptr) return nullptr;
    // Property 800001 at level 3 gives the text of map_item_farm followed by " Lv3".
    return safeFormatString("%s Lv%d", getString(site->nameKey), getLevel());
}
