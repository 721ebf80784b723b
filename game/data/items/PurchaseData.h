#pragma once

#include <cstdint>

#include "core/CCObject.h"

// How many times the player bought one shop offer today.
class PurchaseData : public CCObject
{
public:
    virtual int32_t getCount() const { return m_count; }
    virtual void setCount(int32_t count) { m_count = count; }

private:
    int32_t m_count = 0;
};
