/*
 * Reads the image name, bounds and four timings of a fading image and builds the effect from them.
 */
#include "framework/effects/GfxEffectFadeParam.h"

#include "framework/effects/GfxEffectFade.h"

bool GfxEffectFadeParam::initWithXml(const TiXmlElement* element)
{
    static const char* const kName = "GfxEffectFadeParam";
    readZOrder(element);
    // Stops at the first bad attribute; the fields after it keep their values.
    return readText(element, "image", kName, &m_image) && readBounds(element, kName, &m_bounds) &&
           readReal(element, "wait_duration", kName, &m_wait) &&
           readReal(element, "fade_in_duration", kName, &m_fadeIn) &&
           readReal(element, "keep_duration", kName, &m_keep) &&
           readReal(element, "fade_out_duration", kName, &m_fadeOut);
}

MIEffect* GfxEffectFadeParam::createKindEffect(CCNode* parent)
{
    // The four timings are all floats, so the compiler would not notice a swapped pair: the wait
    // goes last here although it is read first.
    return GfxEffectFade::create(m_image.c_str(), m_fadeIn, m_keep, m_fadeOut, m_wait, m_bounds, parent);
}
