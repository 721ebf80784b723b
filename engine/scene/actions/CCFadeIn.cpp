/*
 * Fades a node in by passing the time straight to the fade-out's opacity helper as the level: t =
 * 0.5 sets 127. The reverse is a fade-out of equal duration.
 */
#include "scene/actions/CCFadeIn.h"

#include "scene/actions/CCFadeOut.h"
#include "scene/ccObjectHelpers.h"

CCFadeIn* CCFadeIn::create(float duration)
{
    return ccCreateWith<CCFadeIn>([&](CCFadeIn* f) { return f->initWithDuration(duration); });
}

CCObject* CCFadeIn::copyWithZone(CCZone* zone)
{
    CCFadeIn* copy = ccCopyTarget<CCFadeIn>(zone);
    CCZone base(copy);
    return CCActionInterval::copyWithZone(&base);
}

void CCFadeIn::update(float t)
{
    CCFadeOut::applyOpacity(m_pTarget, t);
}

CCFiniteTimeAction* CCFadeIn::reverse()
{
    return CCFadeOut::create(m_fDuration);
}
