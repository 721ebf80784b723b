/*
 * Reads a building order through the shared subject reader; the downcast relies on this lookup
 * yielding only buildings.
 */
#include "model/PendingOrderBuilding.h"

#include "data/Building.h"
#include "data/BuildingCache.h"

Building* PendingOrderBuilding::getSubject() const
{
    return static_cast<Building*>(getSubjectObject());
}

bool PendingOrderBuilding::readDetails(MISocketBuffer* buffer)
{
    return readSubject(buffer, [](int32_t id) -> CCObject* { return BuildingCache::sharedBuildingCache()->getBuilding(id); });
}
