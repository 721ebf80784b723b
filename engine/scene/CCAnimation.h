#pragma once

#include "core/CCObject.h"

class CCArray;

// A timed sequence of sprite frames: each frame lasts a number of delay units, and the animation
// gives the length of a unit in seconds, how many times it plays and whether the sprite gets its
// original frame back at the end.
class CCAnimation : public CCObject
{
public:
    CCAnimation() = default;
    ~CCAnimation() override;

    // One delay unit per sprite frame, played once.
    static CCAnimation* createWithSpriteFrames(CCArray* spriteFrames, float delay);
    // From animation frames, which the animation copies.
    static CCAnimation* create(CCArray* animationFrames, float delayPerUnit, unsigned int loops);

    bool initWithSpriteFrames(CCArray* spriteFrames, float delay);
    bool initWithAnimationFrames(CCArray* animationFrames, float delayPerUnit, unsigned int loops);

    // Copies the frames too.
    CCObject* copyWithZone(CCZone* zone) override;

    virtual float getTotalDelayUnits();
    virtual float getDelayPerUnit();
    virtual void setDelayPerUnit(float delayPerUnit);
    // Seconds for one play: total delay units times delay per unit.
    virtual float getDuration();
    virtual CCArray* getFrames();
    virtual void setFrames(CCArray* frames);
    virtual bool getRestoreOriginalFrame();
    virtual void setRestoreOriginalFrame(bool restoreOriginalFrame);
    virtual unsigned int getLoops();
    virtual void setLoops(unsigned int loops);

protected:
    float m_fTotalDelayUnits = 0;
    float m_fDelayPerUnit = 0;
    CCArray* m_pFrames = nullptr;
    bool m_bRestoreOriginalFrame = false;
    unsigned int m_uLoops = 0;
};
