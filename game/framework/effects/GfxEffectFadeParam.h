/*
 * Carries the settings of a fading image from the data file to the effect. The base class drives
 * it: createFromXml calls initWithXml, and createEffect calls createKindEffect. Values changed
 * through the setters count for effects created afterwards, as each effect takes its own timings
 * when it is made.
 */
#pragma once

#include <string>

#include "framework/effects/GfxEffectParam.h"

// A "fade" decoration: an image fading in and out with pauses.
class GfxEffectFadeParam : public GfxEffectParam
{
public:
    GfxEffectFadeParam() : GfxEffectParam(kFade) {}

    bool initWithXml(const TiXmlElement* element) override;

    // Has no setter, so the image name comes only from initWithXml.
    virtual const std::string& getImage() const { return m_image; }
    virtual const CCRect& getBounds() const { return m_bounds; }
    virtual void setBounds(const CCRect& bounds) { m_bounds = bounds; }
    virtual float getWaitDuration() const { return m_wait; }
    virtual void setWaitDuration(float seconds) { m_wait = seconds; }
    virtual float getFadeInDuration() const { return m_fadeIn; }
    virtual void setFadeInDuration(float seconds) { m_fadeIn = seconds; }
    virtual float getKeepDuration() const { return m_keep; }
    virtual void setKeepDuration(float seconds) { m_keep = seconds; }
    virtual float getFadeOutDuration() const { return m_fadeOut; }
    virtual void setFadeOutDuration(float seconds) { m_fadeOut = seconds; }

protected:
    MIEffect* createKindEffect(CCNode* parent) override;

private:
    std::string m_image;
    CCRect m_bounds;
    // The pause after the fade-out, while the image is invisible; m_keep is the pause at full
    // opacity.
    float m_wait = 0;
    float m_fadeIn = 0;
    float m_keep = 0;
    float m_fadeOut = 0;
};
