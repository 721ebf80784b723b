/*
 * Moves a node along a straight line with hops added to its height. Starting records the node's
 * position, and an update places the node at an offset from that start worked out from the time
 * alone, after shifting the start by any outside movement.
 */
#include "scene/actions/CCJumpBy.h"

#include <cmath>

#include "scene/CCNode.h"
#include "scene/ccObjectHelpers.h"

CCJumpBy* CCJumpBy::create(float duration, const CCPoint& delta, float height, unsigned int jumps)
{
    return ccCreateWith<CCJumpBy>(
        [&](CCJumpBy* j) { return j->initWithDuration(duration, delta, height, jumps); });
}

bool CCJumpBy::initWithDuration(float duration, const CCPoint& delta, float height, unsigned int jumps)
{
    CCActionInterval::initWithDuration(duration);
    m_delta = delta;
    m_height = height;
    m_nJumps = jumps;
    return true;
}

CCObject* CCJumpBy::copyWithZone(CCZone* zone)
{
    CCJumpBy* copy = ccCopyTarget<CCJumpBy>(zone);
    CCZone base(copy);
    CCActionInterval::copyWithZone(&base);
    copy->initWithDuration(m_fDuration, m_delta, m_height, m_nJumps);
    return copy;
}

void CCJumpBy::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // Both begin equal, so the first update sees no outside movement.
    m_previousPos = m_startPosition = target->getPosition();
}

void CCJumpBy::update(float t)
{
    if (!m_pTarget) return;
    // Each hop is the parabola 4 frac (1 - frac), which peaks at 1 half-way through the hop.
    const float frac = fmodf(t * static_cast<float>(m_nJumps), 1.0f);
    // With delta (100, 0), height 40 and 2 jumps, t = 0.25 gives frac 0.5 and the offset (25, 40);
    // t = 1 gives frac 0, so the node lands on the delta.
    const float y = m_height * 4 * frac * (1 - frac) + m_delta.y * t;
    const float x = m_delta.x * t;
    const CCPoint current = m_pTarget->getPosition();
    m_startPosition = (current - m_previousPos) + m_startPosition;
    const CCPoint position = m_startPosition + CCPoint(x, y);
    m_pTarget->setPosition(position);
    // Without this, the next update would take the action's own step for outside movement.
    m_previousPos = position;
}

CCFiniteTimeAction* CCJumpBy::reverse()
{
    // The height keeps its sign, so the way back hops upwards too.
    return CCJumpBy::create(m_fDuration, CCPoint(-m_delta.x, -m_delta.y), m_height, m_nJumps);
}
