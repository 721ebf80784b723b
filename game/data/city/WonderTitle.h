#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class CCString;
class TiXmlElement;

// A title that the wonder's holder can grant, with its effects.
class WonderTitle : public CCObject
{
public:
    WonderTitle();
    ~WonderTitle() override;

    // "id", "name_res_id" and "image" are required, then the "effect" children. False, logged as
    // "WonderTitle failed to init", on a missing attribute or a failing effect.
    bool initWithXml(const TiXmlElement* element);

    virtual int32_t getId() const { return m_id; }
    // The string table's text at load time; null until read.
    virtual CCString* getName() const { return m_name; }
    virtual CCString* getImage() const { return m_image; }
    // Effects in file order; never null.
    virtual CCArray* getEffects() const { return m_effects; }

private:
    int32_t m_id = -1;
    CCString* m_name = nullptr;
    CCString* m_image = nullptr;
    CCArray* m_effects;
};
