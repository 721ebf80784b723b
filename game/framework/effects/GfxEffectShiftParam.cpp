/*
 * Reads a shift decoration's settings from XML and builds the effect from them. Image, bounds, end
 * position and duration are required; the z order's result is not checked and the flip may be
 * absent.
 */
#include "framework/effects/GfxEffectShiftParam.h"

#include <tinyxml.h>

#include "framework/MIXml.h"
#include "framework/effects/GfxEffectShift.h"

bool GfxEffectShiftParam::initWithXml(const TiXmlElement* element)
{
    static const char* const kName = "GfxEffectShiftParam";
    readZOrder(element);
    if (!(readText(element, "image", kName, &m_image) && readBounds(element, kName, &m_bounds) &&
          readPoint(element, "end_pos", kName, &m_endPos) &&
          readReal(element, "duration", kName, &m_duration))) {
        return false;
    }
    // Optional: only 1 flips.
    if (element->Attribute("flip_x") != nullptr) m_flipX = MIXml::parseInt(element->Attribute("flip_x"));
    return true;
}

MIEffect* GfxEffectShiftParam::createKindEffect(CCNode* parent)
{
    // Any flip value other than 1, such as 2 or -1, leaves the image unflipped.
    return GfxEffectShift::create(m_image.c_str(), m_endPos, m_duration, m_flipX == 1, m_bounds, parent);
}
