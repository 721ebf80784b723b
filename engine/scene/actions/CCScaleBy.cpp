/*
 * Multiplies a node's scale on top of CCScaleTo: the inherited end-scale fields hold factors here,
 * and the inherited update applies the deltas worked out at start.
 */
#include "scene/actions/CCScaleBy.h"

#include "scene/ccObjectHelpers.h"

CCScaleBy* CCScaleBy::create(float duration, float factor)
{
    return create(duration, factor, factor);
}

CCScaleBy* CCScaleBy::create(float duration, float factorX, float factorY)
{
    return ccCreateWith<CCScaleBy>(
        [&](CCScaleBy* s) { return s->initWithDuration(duration, factorX, factorY); });
}

CCObject* CCScaleBy::copyWithZone(CCZone* zone)
{
    CCScaleBy* copy = ccCopyTarget<CCScaleBy>(zone);
    CCZone base(copy);
    return CCScaleTo::copyWithZone(&base);
}

void CCScaleBy::startWithTarget(CCNode* target)
{
    CCScaleTo::startWithTarget(target);
    // Has to follow the base call, which reads the start scale and sets deltas for an absolute
    // target. Start 2 with factor 3 gives 6 - 2 = 4.
    m_fDeltaX = m_fStartScaleX * m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fStartScaleY * m_fEndScaleY - m_fStartScaleY;
}

CCFiniteTimeAction* CCScaleBy::reverse()
{
    return create(m_fDuration, 1 / m_fEndScaleX, 1 / m_fEndScaleY);
}
