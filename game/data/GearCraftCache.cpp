/*
 * Reads the gear_craft records of "gear_crafts.xml" into one owned array, which getGearCraft
 * searches by id and both unload and the destructor release.
 */
#include "data/GearCraftCache.h"

#include "data/DataRecords.h"
#include "data/GearCraft.h"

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
    DataRecords::releaseArray(&m_gearCrafts);
}

GearCraft* GearCraftCache::getGearCraft(int32_t id) const
{
    return DataRecords::find<GearCraft>(m_gearCrafts, id);
}
