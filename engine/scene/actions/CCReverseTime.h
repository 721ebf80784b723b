#pragma once

#include "scene/actions/CCActionInterval.h"

// Plays another action backwards: update(t) becomes update(1 - t) on it.
class CCReverseTime : public CCActionInterval
{
public:
    CCReverseTime() = default;
    ~CCReverseTime() override;

    static CCReverseTime* create(CCFiniteTimeAction* action);

    // Takes the action's duration and retains it.
    bool initWithAction(CCFiniteTimeAction* action);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    // An autoreleased copy of the action played forwards.
    CCFiniteTimeAction* reverse() override;

protected:
    CCFiniteTimeAction* m_pOther = nullptr;
};
