/*
 * Reads one stock entry from the socket, resolving its craft id against the shared craft cache.
 * That cache must be loaded first, or the entry ends up without a craft.
 */
#include "data/gear/GearCraftData.h"

#include "data/DataRecords.h"
#include "data/gear/GearCraft.h"
#include "data/gear/GearCraftCache.h"
#include "framework/net/MISocketBuffer.h"

GearCraftData::~GearCraftData()
{
    if (m_gearCraft != nullptr) m_gearCraft->release();
}

bool GearCraftData::readFromBuffer(MISocketBuffer* buffer)
{
    const int32_t id = buffer->readInt32();
    DataRecords::assign(&m_gearCraft, GearCraftCache::sharedGearCraftCache()->getGearCraft(id));
    m_count = buffer->readInt32();
    return !buffer->isOverrun();
}
