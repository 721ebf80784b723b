/*
 * Declares an absolute scaling whose start and delta fields are refilled at each start, while the
 * end values stay as initialised.
 */
#pragma once

#include "scene/actions/CCActionInterval.h"

// Scales the node to given factors on both axes.
class CCScaleTo : public CCActionInterval
{
public:
    CCScaleTo() = default;

    static CCScaleTo* create(float duration, float scale);
    static CCScaleTo* create(float duration, float scaleX, float scaleY);

    using CCActionInterval::initWithDuration;
    bool initWithDuration(float duration, float scaleX, float scaleY);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    void startWithTarget(CCNode* target) override;

protected:
    float m_fStartScaleX = 0;
    float m_fStartScaleY = 0;
    // CCScaleBy stores its factor here instead of a final scale.
    float m_fEndScaleX = 0;
    float m_fEndScaleY = 0;
    // CCScaleBy overwrites both deltas after the base start has run.
    float m_fDeltaX = 0;
    float m_fDeltaY = 0;
};
