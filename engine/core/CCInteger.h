#pragma once

#include "core/CCObject.h"

// Boxes an int so that it can live in a container.
class CCInteger : public CCObject
{
public:
    explicit CCInteger(int value) : m_value(value) {}

    static CCInteger* create(int value);

    int getValue() const { return m_value; }

    void acceptVisitor(CCDataVisitor& visitor) override;

private:
    int m_value;
};
