/*
 * Lets time pass without touching the node: the duration held by the base class is the whole
 * effect, so a delay of equal length serves as the reverse.
 */
#include "scene/actions/CCDelayTime.h"

#include "scene/ccObjectHelpers.h"

CCDelayTime* CCDelayTime::create(float duration)
{
    return ccCreateWith<CCDelayTime>([&](CCDelayTime* d) { return d->initWithDuration(duration); });
}

CCObject* CCDelayTime::copyWithZone(CCZone* zone)
{
    CCDelayTime* copy = ccCopyTarget<CCDelayTime>(zone);
    CCZone base(copy);
    CCActionInterval::copyWithZone(&base);
    return copy;
}

void CCDelayTime::update(float) {}

CCFiniteTimeAction* CCDelayTime::reverse()
{
    return create(m_fDuration);
}
