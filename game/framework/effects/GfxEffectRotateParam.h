/*
 * Holds the settings from which rotating effects are built; setters affect effects created
 * afterwards, not those already running.
 */
#pragma once

#include <string>

#include "framework/effects/GfxEffectParam.h"

// A "rotate" decoration: an image turning once every rotation duration.
class GfxEffectRotateParam : public GfxEffectParam
{
public:
    GfxEffectRotateParam() : GfxEffectParam(kRotate) {}

    bool initWithXml(const TiXmlElement* element) override;

    virtual const std::string& getImage() const { return m_image; }
    virtual const CCRect& getBounds() const { return m_bounds; }
    virtual void setBounds(const CCRect& bounds) { m_bounds = bounds; }
    virtual float getRotateDuration() const { return m_rotateDuration; }
    virtual void setRotateDuration(float seconds) { m_rotateDuration = seconds; }

protected:
    MIEffect* createKindEffect(CCNode* parent) override;

private:
    std::string m_image;
    // Relative to the parent, not in points.
    CCRect m_bounds;
    // Seconds for one full turn; at 0 or below the image is shown but does not turn.
    float m_rotateDuration = 0;
};
