#pragma once

#include <cstdint>

#include "core/CCObject.h"

class TiXmlElement;

// One thing the player receives: 1 a resource, 2 an item, 3 gear-craft material, 4 a piece of
// gear. Item rewards come with the item table.
class Reward : public CCObject
{
public:
    // A new reward owned by the caller, or null (logged) when the "reward" element has no or an
    // unknown "type" or lacks one of its kind's attributes.
    static Reward* createFromXml(const TiXmlElement* element);
    // "resource" 1, "item" 2, "gear_craft" 3, "gear" 4, anything else 0.
    static int getTypeByName(const char* name);

    // Reads the kind's attributes; false (logged) at the first missing one.
    virtual bool initWithXml(const TiXmlElement* element) = 0;
    virtual int64_t getAmount() const = 0;
    virtual int32_t getQuality() const = 0;
    virtual int32_t getType() const { return m_type; }
    virtual void setType(int32_t type) { m_type = type; }

protected:
    explicit Reward(int32_t type) : m_type(type) {}

private:
    int32_t m_type;
};
