/*
 * Supplies research orders with their table lookup and texts, while the base does the reading and
 * time keeping. Completed and help records also come through readDetails, so a change to it
 * affects all three records.
 */
#include "model/orders/PendingOrderResearch.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/city/Research.h"
#include "data/city/ResearchCache.h"
#include "framework/MISafeFormat.h"

Research* PendingOrderResearch::getSubject() const
{
    return static_cast<Research*>(getSubjectObject());
}

bool PendingOrderResearch::readDetails(MISocketBuffer* buffer)
{
    // Only objects from the research table enter the subject here, which the unchecked cast in
    // getSubject depends on.
    return readSubject(buffer, [](int32_t id) -> CCObject* { return ResearchCache::sharedResearchCache()->getResearch(id); });
}

CCString* PendingOrderResearch::getName() const
{
    return subjectLevelText(getSubject() != nullptr ? getSubject()->getName() : nullptr);
}

CCString* PendingOrderResearch::getRemainingTimeText() const
{
    return timeText(getRemainingTime());
}

CCString* PendingOrderResearch::getCompleteText() const
{
    CCString* name = getSubject() != nullptr ? getSubject()->getName() : nullptr;
    return safeFormatString("%s%s", name != nullptr ? name->getCString() : "", getString("research_complete"));
}

CCString* PendingOrderResearch::getHelpText() const
{
    return getName();
}
