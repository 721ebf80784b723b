#pragma once

#include <cstdint>

#include "core/CCObject.h"

class TiXmlElement;

// One effect of a gear kind: its value runs from the minimum at quality 1 to the maximum at the
// highest quality.
class GearEffect : public CCObject
{
public:
    // "effect_type" (an unknown name reads as -1), "param_min" and "param_max", all required.
    bool initWithXml(const TiXmlElement* element);

    virtual int32_t getEffectType() const { return m_effectType; }
    virtual int32_t getParamMin() const { return m_paramMin; }
    virtual int32_t getParamMax() const { return m_paramMax; }

    // The value at the quality: param_min + (param_max - param_min) x (quality - 1) /
    // (qualityMax - 1), truncated toward zero. The quality is held within 1..qualityMax; with a
    // qualityMax below 2 (no gear table) the minimum.
    int32_t getValueAtQuality(int32_t quality, int32_t qualityMax) const;

private:
    int32_t m_effectType = -1;
    int32_t m_paramMin = 0;
    int32_t m_paramMax = 0;
};
