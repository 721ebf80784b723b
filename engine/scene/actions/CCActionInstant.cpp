/*
 * Reports done from the outset and turns a step of any length into one update with 1, which
 * subclasses override to act.
 */
#include "scene/actions/CCActionInstant.h"

#include "scene/ccObjectHelpers.h"

CCObject* CCActionInstant::copyWithZone(CCZone* zone)
{
    CCActionInstant* copy = ccCopyTarget<CCActionInstant>(zone);
    CCZone base(copy);
    CCFiniteTimeAction::copyWithZone(&base);
    return copy;
}

void CCActionInstant::update(float) {}

bool CCActionInstant::isDone()
{
    return true;
}

void CCActionInstant::step(float)
{
    update(1);
}

CCFiniteTimeAction* CCActionInstant::reverse()
{
    return ccAutoreleasedCopy(this);
}
