/*
 * Turns a jump to a fixed point into a jump by a distance, which is worked out at start; the
 * inherited update then does the moving.
 */
#include "scene/actions/CCJumpTo.h"

#include "scene/CCNode.h"
#include "scene/ccObjectHelpers.h"

CCJumpTo* CCJumpTo::create(float duration, const CCPoint& position, float height, unsigned int jumps)
{
    return ccCreateWith<CCJumpTo>(
        [&](CCJumpTo* j) { return j->initWithDuration(duration, position, height, jumps); });
}

bool CCJumpTo::initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps)
{
    // The base delta holds the position itself until the start replaces it with the distance.
    CCJumpBy::initWithDuration(duration, position, height, jumps);
    m_endPosition = position;
    return true;
}

CCObject* CCJumpTo::copyWithZone(CCZone* zone)
{
    CCJumpTo* copy = ccCopyTarget<CCJumpTo>(zone);
    CCZone base(copy);
    CCJumpBy::copyWithZone(&base);
    copy->initWithDuration(m_fDuration, m_endPosition, m_height, m_nJumps);
    return copy;
}

void CCJumpTo::startWithTarget(CCNode* target)
{
    CCJumpBy::startWithTarget(target);
    // Needs the start position that the base call has just recorded: from (20, 0) to (100, 50) the
    // delta is (80, 50).
    m_delta = m_endPosition - m_startPosition;
}
