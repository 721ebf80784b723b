#pragma once

#include "scene/actions/CCActionInterval.h"

// Wraps an interval action and bends its time curve; this base passes the time on unchanged. The
// inner action is started, stopped and updated with the wrapper but never stepped.
class CCActionEase : public CCActionInterval
{
public:
    CCActionEase() = default;
    ~CCActionEase() override;

    static CCActionEase* create(CCActionInterval* action);

    // Takes the action's duration and retains it.
    bool initWithAction(CCActionInterval* action);

    // Copies the tag and the inner action.
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    // Null when the inner action has no interval reverse.
    CCFiniteTimeAction* reverse() override;
    virtual CCActionInterval* getInnerAction();

protected:
    // The inner action's reverse as an interval action, or null.
    CCActionInterval* reversedInner();

    CCActionInterval* m_pInner = nullptr;
};
