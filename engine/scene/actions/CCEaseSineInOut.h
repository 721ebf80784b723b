#pragma once

#include "scene/actions/CCActionEase.h"

// Sine ease in and out: starts and ends slowly, passes 0.5 at half time.
class CCEaseSineInOut : public CCActionEase
{
public:
    CCEaseSineInOut() = default;

    static CCEaseSineInOut* create(CCActionInterval* action);

    // Copies the inner action only: the copy's tag is -1.
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    // The curve is symmetric, so the reverse eases the inner action's reverse the same way.
    CCFiniteTimeAction* reverse() override;
};
