#pragma once

#include "scene/actions/CCScaleTo.h"

// Multiplies the node's scale by given factors over the duration.
class CCScaleBy : public CCScaleTo
{
public:
    CCScaleBy() = default;

    static CCScaleBy* create(float duration, float factor);
    static CCScaleBy* create(float duration, float factorX, float factorY);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    // A scale by the inverse factors.
    CCFiniteTimeAction* reverse() override;
};
