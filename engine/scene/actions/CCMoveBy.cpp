/*
 * Moves a node in a straight line by a delta. The start position is recorded when the action
 * starts and shifted by outside movement, and the update adds the delta scaled by the time.
 */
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

void CCMoveBy::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_previousPosition = m_startPosition = target->getPosition();
}

void CCMoveBy::update(float t)
{
    if (!m_pTarget) return;
    const CCPoint current = m_pTarget->getPosition();
    // If the last update left the node at (20, 0) and it is now at (20, 5), the start moves up by
    // 5 and the push is kept.
    m_startPosition = m_startPosition + (current - m_previousPosition);
    const CCPoint position = m_startPosition + m_positionDelta * t;
    m_pTarget->setPosition(position);
    // Must hold what was just set, or the next update would count this step twice.
    m_previousPosition = position;
}

CCFiniteTimeAction* CCMoveBy::reverse()
{
    return CCMoveBy::create(m_fDuration, CCPoint(-m_positionDelta.x, -m_positionDelta.y));
}
