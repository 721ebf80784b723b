#pragma once

#include "core/CCObject.h"

class CCDictionary;
class CCSpriteFrame;

// One entry of an animation: a sprite frame shown for a number of the animation's delay units, with
// optional data for whoever plays it.
class CCAnimationFrame : public CCObject
{
public:
    CCAnimationFrame() = default;
    ~CCAnimationFrame() override;

    // Copies the sprite frame and the user info too.
    CCObject* copyWithZone(CCZone* zone) override;

    virtual CCSpriteFrame* getSpriteFrame();
    virtual void setSpriteFrame(CCSpriteFrame* spriteFrame);
    virtual float getDelayUnits();
    virtual void setDelayUnits(float delayUnits);
    virtual CCDictionary* getUserInfo();
    virtual void setUserInfo(CCDictionary* userInfo);

protected:
    CCSpriteFrame* m_pSpriteFrame = nullptr;
    float m_fDelayUnits = 0;
    CCDictionary* m_pUserInfo = nullptr;
};
