#pragma once

#include "scene/actions/CCJumpBy.h"

// Jumps the node to a position: a jump by the distance from where the node is at start.
class CCJumpTo : public CCJumpBy
{
public:
    CCJumpTo() = default;

    static CCJumpTo* create(float duration, const CCPoint& position, float height, unsigned int jumps);

    bool initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;

protected:
    // Kept apart from the delta so that every start, and every copy, aims at the same point.
    CCPoint m_endPosition;
};
