#pragma once

#include "core/CCObject.h"

// Boxes a double so that it can live in a container. It keeps the plain object's visitor hook:
// a visitor sees it through visitObject.
class CCDouble : public CCObject
{
public:
    explicit CCDouble(double value) : m_value(value) {}

    double getValue() const { return m_value; }

private:
    double m_value;
};
