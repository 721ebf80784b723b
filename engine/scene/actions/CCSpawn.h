#pragma once

#include <cstdarg>

#include "scene/actions/CCActionInterval.h"

// Runs two actions side by side. The shorter one is followed by a delay so that both last the
// spawn's whole duration. Longer lists nest as in a sequence.
class CCSpawn : public CCActionInterval
{
public:
    CCSpawn() = default;
    ~CCSpawn() override;

    // The null-terminated list of actions; null when the first is null. A single action is paired
    // with an ExtraAction.
    static CCSpawn* create(CCFiniteTimeAction* first, ...) __attribute__((sentinel));
    static CCSpawn* createWithVariableList(CCFiniteTimeAction* first, va_list args);
    static CCSpawn* createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);

    // The duration is the longer of the two; both are retained.
    bool initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    // Null when a part has no reverse.
    CCFiniteTimeAction* reverse() override;

protected:
    CCFiniteTimeAction* m_pOne = nullptr;
    CCFiniteTimeAction* m_pTwo = nullptr;
};
