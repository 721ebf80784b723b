/*
 * Fills a rotate decoration's settings from an XML element and builds the running effect from
 * them.
 */
#include "framework/effects/GfxEffectRotateParam.h"

#include "framework/effects/GfxEffectRotate.h"

bool GfxEffectRotateParam::initWithXml(const TiXmlElement* element)
{
    static const char* const kName = "GfxEffectRotateParam";
    readZOrder(element);
    // Reading stops at the first failure, leaving the later fields unchanged.
    return readText(element, "image", kName, &m_image) && readBounds(element, kName, &m_bounds) &&
           readReal(element, "rotate_duration", kName, &m_rotateDuration);
}

MIEffect* GfxEffectRotateParam::createKindEffect(CCNode* parent)
{
    return GfxEffectRotate::create(m_image.c_str(), m_rotateDuration, m_bounds, parent);
}
