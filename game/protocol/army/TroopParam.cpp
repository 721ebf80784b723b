/*
 * Pairs a troop with an amount and writes whole lists of such pairs into a send buffer. An entry
 * holds a reference to its troop, which may be null, from construction or setTroop until it is
 * replaced or destroyed.
 */
#include "protocol/army/TroopParam.h"

#include "core/CCArray.h"
#include "data/troops/Troop.h"
#include "framework/net/MISocketBuffer.h"

TroopParam::TroopParam(Troop* troop, int32_t count) : m_troop(troop), m_count(count)
{
    if (m_troop != nullptr) m_troop->retain();
}

TroopParam::~TroopParam()
{
    if (m_troop != nullptr) m_troop->release();
}

void TroopParam::setTroop(Troop* troop)
{
    // The new troop is retained before the old one is released, so setting the same troop again
    // cannot destroy it.
    if (troop != nullptr) troop->retain();
    if (m_troop != nullptr) m_troop->release();
    m_troop = troop;
}

void TroopParam::writeList(MISocketBuffer* buffer, CCArray* troops)
{
    const unsigned int n = troops != nullptr ? troops->count() : 0;
    buffer->writeInt32(static_cast<int32_t>(n));
    // Every entry is written, even one without a troop, so the count sent above stays right. Two
    // entries make five int32 values: 2, then an id and an amount for each.
    for (unsigned int i = 0; i < n; ++i) {
        auto* entry = static_cast<TroopParam*>(troops->objectAtIndex(i));
        Troop* troop = entry->getTroop();
        buffer->writeInt32(troop != nullptr ? troop->getId() : -1);
        buffer->writeInt32(entry->getAmount());
    }
}
