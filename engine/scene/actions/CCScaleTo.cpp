/*
 * Moves a node's scale in a straight line from its value at start to a fixed end value. Starting
 * stores the scale and the distance to go, and each update sets the scale from these two.
 */
#include "scene/actions/CCScaleTo.h"

#include "scene/CCNode.h"
#include "scene/ccObjectHelpers.h"

CCScaleTo* CCScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

CCScaleTo* CCScaleTo::create(float duration, float scaleX, float scaleY)
{
    return ccCreateWith<CCScaleTo>(
        [&](CCScaleTo* s) { return s->initWithDuration(duration, scaleX, scaleY); });
}

bool CCScaleTo::initWithDuration(float duration, float scaleX, float scaleY)
{
    CCActionInterval::initWithDuration(duration);
    m_fEndScaleX = scaleX;
    m_fEndScaleY = scaleY;
    return true;
}

CCObject* CCScaleTo::copyWithZone(CCZone* zone)
{
    CCScaleTo* copy = ccCopyTarget<CCScaleTo>(zone);
    // Naming the copy in a zone makes the base class fill this object instead of creating another.
    CCZone base(copy);
    CCActionInterval::copyWithZone(&base);
    copy->initWithDuration(m_fDuration, m_fEndScaleX, m_fEndScaleY);
    return copy;
}

void CCScaleTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_fStartScaleX = target->getScaleX();
    m_fStartScaleY = target->getScaleY();
    // From 1 to 3 the delta is 2, so an update at t = 0.25 sets 1.5.
    m_fDeltaX = m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fEndScaleY - m_fStartScaleY;
}

void CCScaleTo::update(float t)
{
    if (!m_pTarget) return;
    m_pTarget->setScaleX(m_fStartScaleX + m_fDeltaX * t);
    m_pTarget->setScaleY(m_fStartScaleY + m_fDeltaY * t);
}
