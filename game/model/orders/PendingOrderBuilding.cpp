/*
 * Gives building orders their table lookup and their texts. The base stores the subject as a plain
 * object, and getSubject casts it back for the texts.
 */
#include "model/orders/PendingOrderBuilding.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/city/Building.h"
#include "data/city/BuildingCache.h"
#include "framework/MISafeFormat.h"

Building* PendingOrderBuilding::getSubject() const
{
    // The cast is unchecked and relies on the subject being null or a Building, as readDetails
    // arranges.
    return static_cast<Building*>(getSubjectObject());
}

bool PendingOrderBuilding::readDetails(MISocketBuffer* buffer)
{
    return readSubject(buffer, [](int32_t id) -> CCObject* { return BuildingCache::sharedBuildingCache()->getBuilding(id); });
}

CCString* PendingOrderBuilding::getName() const
{
    return subjectLevelText(getSubject() != nullptr ? getSubject()->getName() : nullptr);
}

CCString* PendingOrderBuilding::getRemainingTimeText() const
{
    return timeText(getRemainingTime());
}

CCString* PendingOrderBuilding::getCompleteText() const
{
    CCString* name = getSubject() != nullptr ? getSubject()->getName() : nullptr;
    // No space is put between the parts; an unknown building leaves just the completion text.
    return safeFormatString("%s%s", name != nullptr ? name->getCString() : "", getString("build_complete"));
}

CCString* PendingOrderBuilding::getHelpText() const
{
    return getName();
}
