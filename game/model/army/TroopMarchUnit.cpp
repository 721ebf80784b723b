/*
 * Reads a troop group from the network buffer, resolves its troop id through the shared troop
 * table, and adds up the counts of such groups.
 */
#include "model/army/TroopMarchUnit.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"

TroopMarchUnit::~TroopMarchUnit()
{
    if (m_ownerName != nullptr) m_ownerName->release();
    if (m_troop != nullptr) m_troop->release();
}

TroopMarchUnit* TroopMarchUnit::create()
{
    return new TroopMarchUnit();
}

TroopMarchUnit* TroopMarchUnit::createFromBuffer(MISocketBuffer* buffer)
{
    TroopMarchUnit* unit = create();
    if (unit->readFromBuffer(buffer)) return unit;
    // Drops the only reference, so a failed read leaves the caller nothing to release.
    unit->release();
    return nullptr;
}

bool TroopMarchUnit::readFromBuffer(MISocketBuffer* buffer)
{
    m_ownerId = buffer->readInt64();
    ModelRead::string(buffer, m_ownerName);
    const int32_t troopId = buffer->readInt32();
    m_count = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return false;
    // Looked up only after the record proved whole, so a cut id never replaces the troop.
    assignRetained(m_troop, TroopCache::sharedTroopCache()->getTroop(troopId));
    return true;
}

// Objects of another class are skipped. The sum is 64-bit because counts are 32-bit: two units of
// 2,000,000,000 make 4,000,000,000.
int64_t TroopMarchUnit::sumCounts(CCArray* units)
{
    int64_t sum = 0;
    if (units == nullptr) return sum;
    for (unsigned int i = 0; i < units->count(); ++i) {
        if (auto* unit = dynamic_cast<TroopMarchUnit*>(units->objectAtIndex(i))) sum += unit->getCount();
    }
    return sum;
}

// Units made by the screens

void TroopMarchUnit::setTroop(Troop* troop)
{
    assignRetained(m_troop, troop);
}
