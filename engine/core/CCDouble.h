#pragma once

#include "core/CCObject.h"

// Boxes a double so that it can live in a container.
class CCDouble : public CCObject
{
public:
    explicit CCDouble(double value) : m_value(value) {}

    double getValue() const { return m_value; }

    void acceptVisitor(CCDataVisitor& visitor) override;

private:
    double m_value;
};
