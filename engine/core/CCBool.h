#pragma once

#include "core/CCObject.h"

// Boxes a bool so that it can live in a container.
class CCBool : public CCObject
{
public:
    explicit CCBool(bool value) : m_value(value) {}

    static CCBool* create(bool value);

    bool getValue() const { return m_value; }

    void acceptVisitor(CCDataVisitor& visitor) override;

private:
    bool m_value;
};
