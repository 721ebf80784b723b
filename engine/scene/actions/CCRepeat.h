#pragma once

#include "scene/actions/CCActionInterval.h"

// Runs an action a number of times, restarting it at each repetition. An instant action repeated n
// times runs n - 1 times.
class CCRepeat : public CCActionInterval
{
public:
    CCRepeat() = default;
    ~CCRepeat() override;

    static CCRepeat* create(CCFiniteTimeAction* action, unsigned int times);

    // The duration is the action's times the count; the action is retained.
    bool initWithAction(CCFiniteTimeAction* action, unsigned int times);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    bool isDone() override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    // Null when the inner action has no reverse.
    CCFiniteTimeAction* reverse() override;

protected:
    // The count a new repeat needs to behave as this one does.
    unsigned int creationTimes() const;

    // Repetitions to run (one fewer than asked for an instant action).
    unsigned int m_uTimes = 0;
    // Repetitions completed.
    unsigned int m_uTotal = 0;
    // Normalised time at which the current repetition ends.
    float m_fNextDt = 0;
    bool m_bActionInstant = false;
    CCFiniteTimeAction* m_pInnerAction = nullptr;
};
