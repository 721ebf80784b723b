/*
 * Bends the time along half a cosine wave before handing it to the inner action, which does the
 * visible work.
 */
#include "scene/actions/CCEaseSineInOut.h"

#include <cmath>

#include "scene/ccObjectHelpers.h"

CCEaseSineInOut* CCEaseSineInOut::create(CCActionInterval* action)
{
    return ccCreateWith<CCEaseSineInOut>([&](CCEaseSineInOut* e) { return e->initWithAction(action); });
}

CCObject* CCEaseSineInOut::copyWithZone(CCZone* zone)
{
    CCEaseSineInOut* copy = ccCopyTarget<CCEaseSineInOut>(zone);
    copy->initWithAction(ccAutoreleasedCopy(m_pInner));
    return copy;
}

void CCEaseSineInOut::update(float t)
{
    // For example, t = 0.25 gives -0.5 * (0.707 - 1), about 0.146, and t = 1 gives 1.
    m_pInner->update(-0.5f * (cosf(3.1415927f * t) - 1));
}

CCFiniteTimeAction* CCEaseSineInOut::reverse()
{
    CCActionInterval* reversed = reversedInner();
    return reversed ? create(reversed) : nullptr;
}
