/*
 * Carries the settings of a looping frame animation from the data file to the effect. The base's
 * createFromXml constructs the object and calls initWithXml, and its createEffect reaches
 * createKindEffect, so a setter called in between changes what is built. Setters store their value
 * as given; the checks are in initWithXml.
 */
#pragma once

#include <string>

#include "framework/effects/GfxEffectParam.h"

// An "animation" decoration: a looping frame animation.
class GfxEffectAnimationParam : public GfxEffectParam
{
public:
    GfxEffectAnimationParam() : GfxEffectParam(kAnimation) {}

    bool initWithXml(const TiXmlElement* element) override;

    // Has no setter: the format enters only through initWithXml, which checks its conversion.
    virtual const std::string& getAniNameFormat() const { return m_nameFormat; }
    virtual const CCRect& getBounds() const { return m_bounds; }
    virtual void setBounds(const CCRect& bounds) { m_bounds = bounds; }
    virtual int getAniCount() const { return m_count; }
    virtual void setAniCount(int count) { m_count = count; }
    virtual float getAniDuration() const { return m_duration; }
    virtual void setAniDuration(float seconds) { m_duration = seconds; }
    virtual float getWaitDuration() const { return m_wait; }
    virtual void setWaitDuration(float seconds) { m_wait = seconds; }
    virtual int getHideLastFrame() const { return m_hideLastFrame; }
    virtual void setHideLastFrame(int hide) { m_hideLastFrame = hide; }
    virtual int getShowReverse() const { return m_showReverse; }
    virtual void setShowReverse(int reverse) { m_showReverse = reverse; }

protected:
    MIEffect* createKindEffect(CCNode* parent) override;

private:
    std::string m_nameFormat;
    CCRect m_bounds;
    // With a count of 1 the effect is a still picture and the durations and switches go unused.
    int m_count = 0;
    // Time for one direction; a backward run uses the same frame delay and comes on top of it.
    float m_duration = 0;
    float m_wait = 0;
    int m_hideLastFrame = 0;
    int m_showReverse = 0;
};
