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

void CCRotateBy::startWithTarget(CCObject* target)
{
    CCActionInterval::startWithTarget(target);
    auto* node = static_cast<CCNode*>(target);
    m_fStartAngleX = node->getRotationX();
    m_fStartAngleY = node->getRotationY();
}

void CCRotateBy::update(float t)
{
    auto* node = static_cast<CCNode*>(m_pTarget);
    if (!node) return;
    node->setRotationX(m_fStartAngleX + m_fAngleX * t);
    node->setRotationY(m_fStartAngleY + m_fAngleY * t);
}

CCFiniteTimeAction* CCRotateBy::reverse()
{
    return create(m_fDuration, -m_fAngleX, -m_fAngleY);
}
