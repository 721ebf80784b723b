/*
 * Moves a node to a fixed point by working out the distance at start and leaving the rest to the
 * inherited update.
 */
#include "scene/actions/CCMoveTo.h"

#include "scene/CCNode.h"
#include "scene/ccObjectHelpers.h"

CCMoveTo* CCMoveTo::create(float duration, const CCPoint& position)
{
    return ccCreateWith<CCMoveTo>([&](CCMoveTo* m) { return m->initWithDuration(duration, position); });
}

bool CCMoveTo::initWithDuration(float duration, const CCPoint& position)
{
    CCActionInterval::initWithDuration(duration);
    m_endPosition = position;
    return true;
}

CCObject* CCMoveTo::copyWithZone(CCZone* zone)
{
    CCMoveTo* copy = ccCopyTarget<CCMoveTo>(zone);
    CCZone base(copy);
    CCMoveBy::copyWithZone(&base);
    copy->initWithDuration(m_fDuration, m_endPosition);
    return copy;
}

void CCMoveTo::startWithTarget(CCNode* target)
{
    CCMoveBy::startWithTarget(target);
    // The delta is replaced at every start, so a restarted action aims at the same point from
    // wherever the node then is. Outside movement during the run still shifts the end.
    m_positionDelta = m_endPosition - target->getPosition();
}
