#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCString;
class TiXmlElement;

// One boost the boost screen offers: an effect, the shop group that sells it, an image and a
// description.
class Boost : public CCObject
{
public:
    ~Boost() override;

    virtual CCString* getImage() const { return m_image; }
    virtual int32_t getEffectType() const { return m_effectType; }
    virtual int32_t getShopGroupType() const { return m_shopGroupType; }
    virtual CCString* getDescription() const { return m_description; }

    // False (logged "Boost failed to init") at the first missing attribute. Unknown effect and
    // group names are logged and kept as -1.
    bool initWithXml(const TiXmlElement* element);

private:
    CCString* m_image = nullptr;
    int32_t m_effectType = -1;
    int32_t m_shopGroupType = -1;
    CCString* m_description = nullptr;
};
