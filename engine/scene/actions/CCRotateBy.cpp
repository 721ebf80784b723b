/*
 * Turns a node by fixed amounts, counted from the angles it has when the action starts. Updates
 * work from those stored angles and not from the current rotation, so repeating a time gives the
 * same result and rounding does not build up.
 */
#include "scene/actions/CCRotateBy.h"

#include "scene/CCNode.h"
#include "scene/ccObjectHelpers.h"

CCRotateBy* CCRotateBy::create(float duration, float angle)
{
    return create(duration, angle, angle);
}

CCRotateBy* CCRotateBy::create(float duration, float angleX, float angleY)
{
    return ccCreateWith<CCRotateBy>(
        [&](CCRotateBy* r) { return r->initWithDuration(duration, angleX, angleY); });
}

bool CCRotateBy::initWithDuration(float duration, float angleX, float angleY)
{
    CCActionInterval::initWithDuration(duration);
    m_fAngleX = angleX;
    m_fAngleY = angleY;
    return true;
}

CCObject* CCRotateBy::copyWithZone(CCZone* zone)
{
    CCRotateBy* copy = ccCopyTarget<CCRotateBy>(zone);
    CCZone base(copy);
    CCActionInterval::copyWithZone(&base);
    copy->initWithDuration(m_fDuration, m_fAngleX, m_fAngleY);
    return copy;
}

void CCRotateBy::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // Read anew at each start, so a second run turns on from where the node then stands.
    m_fStartAngleX = target->getRotationX();
    m_fStartAngleY = target->getRotationY();
}

void CCRotateBy::update(float t)
{
    if (!m_pTarget) return;
    // A start of 30 and a turn of 90 give 75 at t = 0.5.
    m_pTarget->setRotationX(m_fStartAngleX + m_fAngleX * t);
    m_pTarget->setRotationY(m_fStartAngleY + m_fAngleY * t);
}

CCFiniteTimeAction* CCRotateBy::reverse()
{
    return create(m_fDuration, -m_fAngleX, -m_fAngleY);
}
