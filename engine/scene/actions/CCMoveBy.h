#pragma once

#include "core/math/CCGeometry.h"
#include "scene/actions/CCActionInterval.h"

// Moves the node by a delta. Whatever else moved the node since the last update is kept, so
// several moves (and direct position changes between frames) add up.
class CCMoveBy : public CCActionInterval
{
public:
    CCMoveBy() = default;

    static CCMoveBy* create(float duration, const CCPoint& delta);

    using CCActionInterval::initWithDuration;
    bool initWithDuration(float duration, const CCPoint& delta);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    void startWithTarget(CCNode* target) override;
    // A move by the negated delta.
    CCFiniteTimeAction* reverse() override;

protected:
    CCPoint m_positionDelta;
    CCPoint m_startPosition;
    CCPoint m_previousPosition;
};
