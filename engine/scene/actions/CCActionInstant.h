#pragma once

#include "scene/actions/CCFiniteTimeAction.h"

// An action that does its work in one go: its first step updates it with 1 and it is done at once.
// Inside a sequence that update comes from the sequence. The duration stays 0.
class CCActionInstant : public CCFiniteTimeAction
{
public:
    CCActionInstant() = default;

    // Copies the tag only.
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    bool isDone() override;
    void step(float dt) override;
    // An autoreleased copy.
    CCFiniteTimeAction* reverse() override;
};
