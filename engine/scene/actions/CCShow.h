#pragma once

#include "scene/actions/CCActionInstant.h"

// Makes the node visible.
class CCShow : public CCActionInstant
{
public:
    CCShow() = default;

    static CCShow* create();

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    // A hide.
    CCFiniteTimeAction* reverse() override;
};
