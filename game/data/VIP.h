#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class TiXmlElement;

// One VIP level: the gold charged from which it applies and the effects it grants.
class VIP : public CCObject
{
public:
    VIP();
    ~VIP() override;

    virtual int32_t getLevel() const { return m_level; }
    virtual int32_t getGoldCharged() const { return m_goldCharged; }
    // Effect records in file order.
    virtual CCArray* getEffects() const { return m_effects; }

    // False (logged "VIP failed to init") when "level" or "gold_charged" is missing or an effect
    // fails.
    bool initWithXml(const TiXmlElement* element);

private:
    int32_t m_level = 0;
    int32_t m_goldCharged = 0;
    CCArray* m_effects;
};
