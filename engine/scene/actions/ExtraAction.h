#pragma once

#include "scene/actions/CCFiniteTimeAction.h"

// The empty finite-time action: a partner for sequences and spawns built from a single action.
class ExtraAction : public CCFiniteTimeAction
{
public:
    ExtraAction() = default;

    static ExtraAction* create();

    // A new ExtraAction; the tag is not copied.
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float time) override;
    void step(float dt) override;
    CCFiniteTimeAction* reverse() override;
};
