#include "scene/actions/CCMoveBy.h"

#include "scene/CCNode.h"
#include "scene/ccObjectHelpers.h"

CCMoveBy* CCMoveBy::create(float duration, const CCPoint& delta)
{
    return ccCreateWith<CCMoveBy>([&](CCMoveBy* m) { return m->initWithDuration(duration, delta); });
}

bool CCMoveBy::initWithDuration(float duration, const CCPoint& delta)
{
    CCActionInterval::initWithDuration(duration);
    m_positionDelta = delta;
    return true;
}

CCObject* CCMoveBy::copyWithZone(CCZone* zone)
{
    CCMoveBy* copy = ccCopyTarget<CCMoveBy>(zone);
    CCZone base(copy);
    CCActionInterval::copyWithZone(&base);
    copy->initWithDuration(m_fDuration, m_positionDelta);
    return copy;
}

void CCMoveBy::startWithTarget(CCObject* target)
{
    CCActionInterval::startWithTarget(target);
    m_previousPosition = m_startPosition = static_cast<CCNode*>(target)->getPosition();
}

void CCMoveBy::update(float t)
{
    auto* node = static_cast<CCNode*>(m_pTarget);
    if (!node) return;
    const CCPoint current = node->getPosition();
    m_startPosition = m_startPosition + (current - m_previousPosition);
    const CCPoint position = m_startPosition + m_positionDelta * t;
    node->setPosition(position);
    m_previousPosition = position;
}

CCFiniteTimeAction* CCMoveBy::reverse()
{
    return CCMoveBy::create(m_fDuration, CCPoint(-m_positionDelta.x, -m_positionDelta.y));
}
