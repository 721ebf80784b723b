#pragma once

#include "scene/actions/CCActionInterval.h"

// Runs an interval action again and again, restarting it whenever it reports done and carrying the
// time it overshot into the new cycle. Never done; its own duration stays 0.
class CCRepeatForever : public CCActionInterval
{
public:
    CCRepeatForever() = default;
    ~CCRepeatForever() override;

    static CCRepeatForever* create(CCActionInterval* action);

    // Retains the action; the duration is left alone.
    bool initWithAction(CCActionInterval* action);
    CCActionInterval* getInnerAction() const { return m_pInnerAction; }

    // Copies the tag and the inner action.
    CCObject* copyWithZone(CCZone* zone) override;
    bool isDone() override;
    void startWithTarget(CCNode* target) override;
    void step(float dt) override;
    // Null when the inner action has no interval reverse.
    CCFiniteTimeAction* reverse() override;

protected:
    CCActionInterval* m_pInnerAction = nullptr;
};
