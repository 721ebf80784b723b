#pragma once

#include <cstdarg>

#include "scene/actions/CCActionInterval.h"

// Runs two actions one after the other. Longer chains nest: (a, b, c) is ((a, b), c). Each part is
// started when the time first enters it and stopped when the time leaves it.
class CCSequence : public CCActionInterval
{
public:
    CCSequence() = default;
    ~CCSequence() override;

    // The null-terminated list of actions; null when the first is null. A single action is paired
    // with an ExtraAction.
    static CCSequence* create(CCFiniteTimeAction* first, ...) __attribute__((sentinel));
    static CCSequence* createWithVariableList(CCFiniteTimeAction* first, va_list args);
    static CCSequence* createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);

    // The duration is the sum of both; both are retained.
    bool initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    // Null when a part has no reverse.
    CCFiniteTimeAction* reverse() override;

protected:
    CCFiniteTimeAction* m_pActions[2] = {nullptr, nullptr};
    // The first part's share of the duration.
    float m_split = 0;
    // The part that received the last update; -1 before any.
    int m_last = -1;
};
