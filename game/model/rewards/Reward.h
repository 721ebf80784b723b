#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCString;
class MISocketBuffer;
class TiXmlElement;

// One thing the player receives: 1 a resource, 2 an item, 3 gear-craft material, 4 a piece of
// gear. Item rewards come with the item table.
class Reward : public CCObject
{
public:
    // A new reward owned by the caller, or null (logged) when the "reward" element has no or an
    // unknown "type" or lacks one of its kind's attributes.
    static Reward* createFromXml(const TiXmlElement* element);
    // int32 type, then the kind's fields. A new reward owned by the caller; null, logged, for a
    // type outside 1-4 or a cut record: the rest of the message cannot be read then.
    static Reward* createFromBuffer(MISocketBuffer* buffer);
    // "resource" 1, "item" 2, "gear_craft" 3, "gear" 4, anything else 0.
    static int getTypeByName(const char* name);

    // Reads the kind's attributes; false (logged) at the first missing one.
    virtual bool initWithXml(const TiXmlElement* element) = 0;
    // The kind's fields after the type; false when the record is cut short.
    virtual bool readFromBuffer(MISocketBuffer*) { return false; }
    // Display: name, icon file and amount text ("x " and the short amount unless a kind says
    // otherwise); autoreleased, never null.
    virtual CCString* getName() const;
    virtual CCString* getIconName() const;
    virtual CCString* getAmountText() const;
    virtual int64_t getAmount() const = 0;
    virtual int32_t getQuality() const = 0;
    virtual int32_t getType() const { return m_type; }
    virtual void setType(int32_t type) { m_type = type; }

protected:
    explicit Reward(int32_t type) : m_type(type) {}

private:
    int32_t m_type;
};
