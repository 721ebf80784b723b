#pragma once

#include "scene/actions/CCActionInstant.h"

// Makes the node invisible.
class CCHide : public CCActionInstant
{
public:
    CCHide() = default;

    static CCHide* create();

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    // A show.
    CCFiniteTimeAction* reverse() override;
};
