/*
 * Reads a training order through the shared subject reader; the downcast relies on this lookup
 * yielding only troops.
 */
#include "model/PendingOrderTroopTrain.h"

#include "data/Troop.h"
#include "data/TroopCache.h"

Troop* PendingOrderTroopTrain::getSubject() const
{
    return static_cast<Troop*>(getSubjectObject());
}

bool PendingOrderTroopTrain::readDetails(MISocketBuffer* buffer)
{
    return readSubject(buffer, [](int32_t id) -> CCObject* { return TroopCache::sharedTroopCache()->getTroop(id); });
}
