#pragma once

#include <vector>

#include "scene/actions/CCActionInterval.h"

class CCAnimation;
class CCSpriteFrame;

// Plays an animation on a sprite by switching its display frame. Each frame starts at the share of
// the animation's delay units that precede it; the whole plays the animation's loop count.
class CCAnimate : public CCActionInterval
{
public:
    CCAnimate() = default;
    ~CCAnimate() override;

    static CCAnimate* create(CCAnimation* animation);

    // The duration is one play times the loops. An animation without frames or without time gets
    // no split times, so nothing is shown.
    bool initWithAnimation(CCAnimation* animation);

    // Copies the animation.
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    // Remembers the sprite's frame when the animation restores it.
    void startWithTarget(CCNode* target) override;
    void stop() override;
    // The frames in reverse order, with the same timing, loops and restore flag.
    CCFiniteTimeAction* reverse() override;

    virtual CCAnimation* getAnimation();
    virtual void setAnimation(CCAnimation* animation);

protected:
    CCAnimation* m_pAnimation = nullptr;
    // Normalised start time of each frame known at initialisation.
    std::vector<float> m_splitTimes;
    int m_nNextFrame = 0;
    CCSpriteFrame* m_pOrigFrame = nullptr;
    unsigned int m_uExecutedLoops = 0;
};
