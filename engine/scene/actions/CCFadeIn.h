#pragma once

#include "scene/actions/CCActionInterval.h"

// Raises the opacity of a node with colour and opacity from 0 to 255; other nodes are left alone.
class CCFadeIn : public CCActionInterval
{
public:
    CCFadeIn() = default;

    static CCFadeIn* create(float duration);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};
