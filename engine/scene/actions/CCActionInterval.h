#pragma once

#include "scene/actions/CCFiniteTimeAction.h"

// A finite-time action spread over its duration. It turns the frame deltas it is stepped with into
// a normalised time in [0, 1] and hands that to update; subclasses interpolate there.
class CCActionInterval : public CCFiniteTimeAction
{
public:
    CCActionInterval() = default;

    // A duration of 0 is stored as FLT_EPSILON so the step never divides by zero.
    bool initWithDuration(float d);

    float getElapsed() const { return m_fElapsed; }

    // Copies the tag and the duration, never the running state.
    CCObject* copyWithZone(CCZone* zone) override;
    bool isDone() override;
    // Subclasses that override this call it first.
    void startWithTarget(CCNode* target) override;
    // The first step after a start discards its delta and updates with 0.
    void step(float dt) override;
    CCFiniteTimeAction* reverse() override;

protected:
    // Seconds since the action was started.
    float m_fElapsed = 0;
    bool m_bFirstTick = false;
};
