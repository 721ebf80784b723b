/*
 * Reads a troop id and three counts from a network buffer, in that fixed order, and holds a
 * reference to the cached troop.
 */
#include "data/TroopData.h"

#include "data/Troop.h"
#include "data/TroopCache.h"
#include "framework/net/MISocketBuffer.h"

TroopData::~TroopData()
{
    if (m_troop != nullptr) m_troop->release();
}

void TroopData::setTroop(Troop* troop)
{
    // Setting the same troop again leaves its reference count unchanged.
    if (troop == m_troop) return;
    if (troop != nullptr) troop->retain();
    if (m_troop != nullptr) m_troop->release();
    m_troop = troop;
}

void TroopData::readFromBuffer(MISocketBuffer* buffer)
{
    setTroop(nullptr);
    setTroop(TroopCache::sharedTroopCache()->getTroop(buffer->readInt32()));
    m_count = buffer->readInt32();
    m_woundedCount = buffer->readInt32();
    m_otherCount = buffer->readInt32();
}
