/*
 * Carries the star settings from the XML reader to the creation of the effect. The created effect
 * keeps its own copies, so a setter changes later effects and not those already playing.
 */
#pragma once

#include <string>

#include "framework/effects/GfxEffectParam.h"

// A "star_shine" decoration: stars twinkling at random places.
class GfxEffectStarShineParam : public GfxEffectParam
{
public:
    GfxEffectStarShineParam() : GfxEffectParam(kStarShine) {}

    bool initWithXml(const TiXmlElement* element) override;

    virtual const std::string& getImage() const { return m_image; }
    virtual const ccColor3B& getStarColor() const { return m_starColor; }
    virtual void setStarColor(const ccColor3B& color) { m_starColor = color; }
    virtual const CCRect& getBounds() const { return m_bounds; }
    virtual void setBounds(const CCRect& bounds) { m_bounds = bounds; }
    virtual float getStarHeight() const { return m_starHeight; }
    virtual void setStarHeight(float fraction) { m_starHeight = fraction; }
    virtual int getStarCount() const { return m_starCount; }
    // Stores the count as given; kMaxCount takes part only in the XML read. At 0 or below the
    // effect shows no stars.
    virtual void setStarCount(int count) { m_starCount = count; }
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
    ccColor3B m_starColor = {255, 255, 255};
    CCRect m_bounds;
    // A fraction of the effect's height, not points.
    float m_starHeight = 0;
    int m_starCount = 0;
    // The longest first wait; each star waits a random part of it once, before its first cycle.
    float m_wait = 0;
    float m_fadeIn = 0;
    // Seconds at full size, between growing and shrinking.
    float m_keep = 0;
    float m_fadeOut = 0;
};
