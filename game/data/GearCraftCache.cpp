#include "data/GearCraftCache.h"

#include "data/DataRecords.h"
#include "data/DataXml.h"
#include "data/GearCraft.h"
#include "data/RecordLookup.h"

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
    DataXml::drop(&m_gearCrafts);
}

GearCraft* GearCraftCache::getGearCraft(int32_t id) const
{
    return findRecordById<GearCraft>(m_gearCrafts, id);
}
