/*
 * Reads the attributes of a looping frame animation and later builds the effect from them. The
 * frame name format is checked before the other values are read, and a failure at any required
 * attribute ends the reading with false.
 */
#include "framework/effects/GfxEffectAnimationParam.h"

#include <climits>

#include "framework/MISafeFormat.h"
#include "framework/effects/GfxEffectAnimation.h"

bool GfxEffectAnimationParam::initWithXml(const TiXmlElement* element)
{
    static const char* const kName = "GfxEffectAnimationParam";
    readZOrder(element);
    if (!readText(element, "ani_name_format", kName, &m_nameFormat)) return false;
    // The name is filled with the frame index: one whole-number conversion and nothing else.
    const MISafeFormat::Kind index = MISafeFormat::Kind::Int;
    // The text comes from a data file and is later used as a format: "star_%d" fits, while
    // "star_%s" or a second "%d" is refused.
    if (!MISafeFormat::matches(m_nameFormat.c_str(), &index, 1)) {
        return failed(kName);
    }
    // The chain stops at the first failure, leaving later fields unchanged. A count of 1000 passes
    // and 1001 does not; the two switches take INT_MAX as no limit, since play only tests them for
    // non-zero.
    return readBounds(element, kName, &m_bounds) && readInt(element, "ani_count", kName, kMaxCount, &m_count) &&
           readReal(element, "ani_duration", kName, &m_duration) &&
           readReal(element, "wait_duration", kName, &m_wait) &&
           readInt(element, "hide_last_frame", kName, INT_MAX, &m_hideLastFrame) &&
           readInt(element, "show_reverse", kName, INT_MAX, &m_showReverse);
}

MIEffect* GfxEffectAnimationParam::createKindEffect(CCNode* parent)
{
    return GfxEffectAnimation::create(m_nameFormat.c_str(), m_count, m_duration, m_wait, m_hideLastFrame,
                                      m_showReverse, m_bounds, parent);
}
