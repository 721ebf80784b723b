#pragma once

#include "scene/actions/CCActionInterval.h"

// Does nothing for its duration; sequences use it as a pause and spawns as filler.
class CCDelayTime : public CCActionInterval
{
public:
    CCDelayTime() = default;

    static CCDelayTime* create(float duration);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};
