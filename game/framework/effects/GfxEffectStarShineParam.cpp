/*
 * Loads the settings of a star decoration from XML and passes them on to the running effect. The
 * nine reads after the z order must all succeed; the first that fails ends the reading, and the
 * fields after it keep their old values.
 */
#include "framework/effects/GfxEffectStarShineParam.h"

#include "framework/effects/GfxEffectStarShine.h"

bool GfxEffectStarShineParam::initWithXml(const TiXmlElement* element)
{
    static const char* const kName = "GfxEffectStarShineParam";
    // The z order's result is not looked at, so it cannot make the load fail.
    readZOrder(element);
    return readText(element, "image", kName, &m_image) && readColor(element, "star_color", kName, &m_starColor) &&
           readBounds(element, kName, &m_bounds) &&
           readReal(element, "star_height", kName, &m_starHeight) &&
           readInt(element, "star_count", kName, kMaxCount, &m_starCount) &&
           readReal(element, "wait_duration", kName, &m_wait) &&
           readReal(element, "fade_in_duration", kName, &m_fadeIn) &&
           readReal(element, "keep_duration", kName, &m_keep) &&
           readReal(element, "fade_out_duration", kName, &m_fadeOut);
}

MIEffect* GfxEffectStarShineParam::createKindEffect(CCNode* parent)
{
    return GfxEffectStarShine::create(m_image.c_str(), m_starColor, m_starHeight, m_starCount, m_wait, m_fadeIn,
                                      m_keep, m_fadeOut, m_bounds, parent);
}
