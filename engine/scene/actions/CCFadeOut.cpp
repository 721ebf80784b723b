/*
 * Fades a node out and holds the opacity helper that the fade-in shares, so both treat range and
 * unsuitable nodes alike.
 */
#include "scene/actions/CCFadeOut.h"

#include <algorithm>

#include "scene/CCNode.h"
#include "scene/CCRGBAProtocol.h"
#include "scene/actions/CCFadeIn.h"
#include "scene/ccObjectHelpers.h"

CCFadeOut* CCFadeOut::create(float duration)
{
    return ccCreateWith<CCFadeOut>([&](CCFadeOut* f) { return f->initWithDuration(duration); });
}

CCObject* CCFadeOut::copyWithZone(CCZone* zone)
{
    CCFadeOut* copy = ccCopyTarget<CCFadeOut>(zone);
    CCZone base(copy);
    return CCActionInterval::copyWithZone(&base);
}

void CCFadeOut::applyOpacity(CCNode* target, float level)
{
    // The cast gives null for a node without the protocol and for a null target, so one test
    // covers both.
    auto* rgba = dynamic_cast<CCRGBAProtocol*>(target);
    if (!rgba) return;
    // Clamped so that a caller passing a time outside [0, 1] cannot overflow the byte.
    rgba->setOpacity(static_cast<GLubyte>(std::clamp(255 * level, 0.0f, 255.0f)));
}

void CCFadeOut::update(float t)
{
    // At t = 0.25 the level is 0.75, and 191.25 is cut to 191.
    applyOpacity(m_pTarget, 1 - t);
}

CCFiniteTimeAction* CCFadeOut::reverse()
{
    return CCFadeIn::create(m_fDuration);
}
