/*
 * Reads a march's coordinates, durations, stage, troop and owner, and derives its phase from the
 * elapsed time. The elapsed time comes from the base's end time and duration, so the phase can
 * change between two records.
 */
#include "model/PendingOrderTroopMarch.h"

#include "data/Troop.h"
#include "data/TroopCache.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"

PendingOrderTroopMarch::~PendingOrderTroopMarch()
{
    if (m_owner != nullptr) m_owner->release();
    if (m_troop != nullptr) m_troop->release();
}

void PendingOrderTroopMarch::setOwner(Player* owner)
{
    assignRetained(m_owner, owner);
}

void PendingOrderTroopMarch::setTroop(Troop* troop)
{
    assignRetained(m_troop, troop);
}

bool PendingOrderTroopMarch::readDetails(MISocketBuffer* buffer)
{
    m_marchKind = buffer->readInt32();
    m_sourceY = buffer->readInt32();
    m_sourceX = buffer->readInt32();
    m_targetY = buffer->readInt32();
    m_targetX = buffer->readInt32();
    m_rallyDuration = buffer->readInt64();
    m_moveDuration = buffer->readInt64();
    m_stayDuration = buffer->readInt64();
    m_returnDuration = buffer->readInt64();
    m_stage = buffer->readInt32();
    m_load = buffer->readInt64();
    const int32_t troopId = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return false;
    setTroop(TroopCache::sharedTroopCache()->getTroop(troopId));
    // The owner's summary closes the record and checks its own bytes.
    Player* owner = Player::createSummary(buffer);
    if (owner == nullptr) return false;
    setOwner(owner);
    owner->release();
    // The base sets the end time and duration before it calls readDetails, so the phase can
    // already be computed here.
    m_lastPhase = getPhase();
    return true;
}

namespace {

// Durations come from the wire: their sums stop at the int64 limits instead of overflowing.
int64_t addCapped(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

}  // namespace

int32_t PendingOrderTroopMarch::getPhase() const
{
    // In 64 bits: a 32-bit count of milliseconds turns negative after 24.8 days.
    const int64_t elapsed = getElapsedTime();
    const int64_t moved = addCapped(m_rallyDuration, m_moveDuration);
    const int64_t stayed = addCapped(moved, m_stayDuration);
    if (elapsed < m_rallyDuration) return 0;
    if (elapsed < moved) return 1;
    // Past the move the clock alone is not enough: below stage 2 the phase stays 2. With durations
    // of 10, 20, 5 and 20 s the bounds are 10, 30, 35 and 55 s, so 40 s elapsed is phase 4 from
    // stage 2 on.
    if (m_stage < 2) return 2;
    if (elapsed < stayed) return 3;
    if (elapsed < addCapped(stayed, m_returnDuration)) return 4;
    return 5;
}
