#pragma once

#include <cstdint>

#include "core/CCObject.h"

// Boxes a 64-bit id so it can live in the engine's containers.
class MILongLong : public CCObject
{
public:
    explicit MILongLong(int64_t value = 0) : m_value(value) {}

    // Autoreleased.
    static MILongLong* create(int64_t value);

    virtual int64_t getValue() const { return m_value; }
    virtual void setValue(int64_t value) { m_value = value; }

private:
    int64_t m_value;
};
