/*
 * Holds a player's counts for one troop and fills them from the server's buffer, sharing the Troop
 * of the cache.
 */
#include "data/troops/TroopData.h"

#include "data/DataRecords.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "framework/net/MISocketBuffer.h"

TroopData::~TroopData()
{
    if (m_troop != nullptr) m_troop->release();
}

void TroopData::setTroop(Troop* troop)
{
    DataRecords::assign(&m_troop, troop);
}

void TroopData::readFromBuffer(MISocketBuffer* buffer)
{
    setTroop(nullptr);
    // The id comes first, then the three counts, which are read even when the id is unknown.
    setTroop(TroopCache::sharedTroopCache()->getTroop(buffer->readInt32()));
    m_count = buffer->readInt32();
    m_woundedCount = buffer->readInt32();
    m_otherCount = buffer->readInt32();
}
