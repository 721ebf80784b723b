#pragma once

#include "scene/actions/CCActionInterval.h"

// Lowers the opacity of a node with colour and opacity from 255 to 0; other nodes are left alone.
class CCFadeOut : public CCActionInterval
{
public:
    CCFadeOut() = default;

    static CCFadeOut* create(float duration);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;

private:
    friend class CCFadeIn;

    // Sets the target's opacity to the integer part of 255 x level, when it has an opacity.
    static void applyOpacity(CCNode* target, float level);
};
