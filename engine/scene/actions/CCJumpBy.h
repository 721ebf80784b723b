#pragma once

#include "core/math/CCGeometry.h"
#include "scene/actions/CCActionInterval.h"

// Moves the node by a delta in a number of parabolic hops of a given height above the straight
// path. Like a move, it keeps whatever else moved the node since its last update.
class CCJumpBy : public CCActionInterval
{
public:
    CCJumpBy() = default;

    static CCJumpBy* create(float duration, const CCPoint& delta, float height, unsigned int jumps);

    using CCActionInterval::initWithDuration;
    bool initWithDuration(float duration, const CCPoint& delta, float height, unsigned int jumps);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    void startWithTarget(CCNode* target) override;
    // A jump by the negated delta.
    CCFiniteTimeAction* reverse() override;

protected:
    CCPoint m_startPosition;
    CCPoint m_delta;
    float m_height = 0;
    unsigned int m_nJumps = 0;
    CCPoint m_previousPos;
};
