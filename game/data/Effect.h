#pragma once

#include <cstdint>

#include "core/CCObject.h"

class TiXmlElement;

// A bonus that a level, rank, title or item grants: an effect type (0 "troop_size" to 57
// "create_alliance_for_free"), its value (per mille for percentages) and a second parameter.
class Effect : public CCObject
{
public:
    static constexpr int kTypeCount = 58;

    // "type", "param" and "sub_param" are required; an unknown type name is logged and kept as -1.
    virtual bool initWithXml(const TiXmlElement* element);
    virtual int32_t getType() const { return m_type; }
    virtual int32_t getParam() const { return m_param; }
    virtual int32_t getSubParam() const { return m_subParam; }

    // The type's number, or -1 (logged) for an unknown name.
    static int32_t typeFromName(const char* name);
    // The type's name, which is also its text key; null outside 0..57.
    static const char* typeName(int32_t type);
    // The type's display name from the string table; "" outside 0..57.
    static const char* getTypeName(int32_t type);
    // The value as the type shows it (+12.5%, -10.0%, 1.2K, "30 minutes" ...); "" outside 0..56.
    // Troop sizes add the current player's base troop size and upgrade chances take off the
    // upgrades it used; a troop unlock shows the troop's name ("" for a troop the table lacks).
    static const char* formatValue(int32_t type, int32_t value);

    const char* getName() const { return getTypeName(m_type); }
    const char* getValueText() const { return formatValue(m_type, m_param); }
    // "name:value" for this effect's type, the value taken from the other effect when one is
    // given, else the type's text without a value; "" for an unknown type.
    const char* getNameAndValueText(const Effect* valueSource = nullptr) const;

private:
    int32_t m_type = -1;
    int32_t m_param = 0;
    int32_t m_subParam = 0;
};
