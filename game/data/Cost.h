#pragma once

#include <cstdint>

#include "core/CCObject.h"

class TiXmlElement;

// The price of a level or unit: 1 an amount of a resource, 2 a number of items.
class Cost : public CCObject
{
public:
    // A new cost owned by the caller, or null (logged) for a "cost" element without a known
    // "type" or lacking one of its kind's attributes.
    static Cost* createWithXml(const TiXmlElement* element);

    virtual bool initWithXml(const TiXmlElement* element) = 0;
    virtual int64_t getAmount() const = 0;
    // The resource's property id, or the item's id.
    virtual int32_t getId() const = 0;
    virtual int32_t getType() const { return m_type; }
    virtual void setType(int32_t type) { m_type = type; }

protected:
    explicit Cost(int32_t type) : m_type(type) {}

private:
    int32_t m_type;
};
