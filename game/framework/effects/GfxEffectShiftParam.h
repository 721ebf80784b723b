/*
 * Keeps the settings of a shifting decoration between parsing and creation. The effect copies its
 * settings when it is made, so later setter calls do not reach one already running.
 */
#pragma once

#include <string>

#include "framework/effects/GfxEffectParam.h"

// A "shift" decoration: an image gliding to a point of the parent and back.
class GfxEffectShiftParam : public GfxEffectParam
{
public:
    GfxEffectShiftParam() : GfxEffectParam(kShift) {}

    bool initWithXml(const TiXmlElement* element) override;

    virtual const std::string& getImage() const { return m_image; }
    virtual const CCRect& getBounds() const { return m_bounds; }
    virtual void setBounds(const CCRect& bounds) { m_bounds = bounds; }
    virtual const CCPoint& getEndPos() const { return m_endPos; }
    virtual void setEndPos(const CCPoint& position) { m_endPos = position; }
    virtual float getDuration() const { return m_duration; }
    virtual void setDuration(float seconds) { m_duration = seconds; }
    virtual int getFlipX() const { return m_flipX; }
    virtual void setFlipX(int flip) { m_flipX = flip; }

protected:
    MIEffect* createKindEffect(CCNode* parent) override;

private:
    std::string m_image;
    CCRect m_bounds;
    // Fractions of the parent's size, so (0.5, 0.5) is its middle.
    CCPoint m_endPos;
    // Seconds for one leg: 2 gives a round trip of 4.
    float m_duration = 0;
    int m_flipX = 0;
};
