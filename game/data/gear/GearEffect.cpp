/*
 * Reads one effect's value range and interpolates linearly within it by quality.
 */
#include "data/gear/GearEffect.h"

#include <algorithm>

#include "data/RecordReader.h"

bool GearEffect::initWithXml(const TiXmlElement* element)
{
    RecordReader r(element, "GearEffect");
    r.effectType("effect_type", &m_effectType);
    r.integer("param_min", &m_paramMin);
    r.integer("param_max", &m_paramMax);
    return r.ok();
}

int32_t GearEffect::getValueAtQuality(int32_t quality, int32_t qualityMax) const
{
    // Also keeps the division below from dividing by zero.
    if (qualityMax < 2) return m_paramMin;
    const int64_t steps = std::clamp(quality, 1, qualityMax) - 1;
    // Within the two bounds, so it fits again.
    const int64_t span = static_cast<int64_t>(m_paramMax) - m_paramMin;
    // Multiplying before dividing keeps precision: 10 to 15 at quality 3 of 4 gives 10 + 5 * 2 / 3
    // = 13, not 12.
    return static_cast<int32_t>(m_paramMin + span * steps / (qualityMax - 1));
}
