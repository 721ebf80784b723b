/*
 * Keeps the gear crafts of the XML table in one array that load() fills, getGearCraft() searches
 * by id and the destructor drops through unload().
 */
#include "data/gear/GearCraftCache.h"

#include "data/DataRecords.h"
#include "data/gear/GearCraft.h"

GearCraftCache::~GearCraftCache()
{
    unload();
}

int GearCraftCache::load()
{
    return DataRecords::load<GearCraft>("gear_crafts.xml", "gear_craft", "GearCraft", &m_gearCrafts);
}

void GearCraftCache::unload()
{
    RecordReader::drop(&m_gearCrafts);
}

GearCraft* GearCraftCache::getGearCraft(int32_t id) const
{
    return RecordReader::findById<GearCraft>(m_gearCrafts, id);
}
