/*
 * Reads a research order through the shared subject reader; the downcast relies on this lookup
 * yielding only researches.
 */
#include "model/PendingOrderResearch.h"

#include "data/Research.h"
#include "data/ResearchCache.h"

Research* PendingOrderResearch::getSubject() const
{
    return static_cast<Research*>(getSubjectObject());
}

bool PendingOrderResearch::readDetails(MISocketBuffer* buffer)
{
    return readSubject(buffer, [](int32_t id) -> CCObject* { return ResearchCache::sharedResearchCache()->getResearch(id); });
}
