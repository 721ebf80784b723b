#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class CCString;
class TiXmlElement;

// A noble title reached by prestige, with its effects.
class PrisonerPrestigeLevel : public CCObject
{
public:
    PrisonerPrestigeLevel();
    ~PrisonerPrestigeLevel() override;

    // "name_res_id", "image", "level" and "prestige_requirement" are required, then the "effect"
    // children. False, logged as "PrisonerPrestigeLevel failed to init", on a missing attribute
    // or a failing effect.
    bool initWithXml(const TiXmlElement* element);

    // The string table's text at load time; null until read.
    virtual CCString* getName() const { return m_name; }
    virtual CCString* getImage() const { return m_image; }
    virtual int32_t getLevel() const { return m_level; }
    // As read, the prestige over the level before; once loaded, the total needed for this level.
    virtual int32_t getPrestigeRequirement() const { return m_prestigeRequirement; }
    virtual void setPrestigeRequirement(int32_t requirement) { m_prestigeRequirement = requirement; }
    // Effects in file order; never null.
    virtual CCArray* getEffects() const { return m_effects; }

private:
    CCString* m_name = nullptr;
    CCString* m_image = nullptr;
    int32_t m_level = 0;
    int32_t m_prestigeRequirement = 0;
    CCArray* m_effects;
};
