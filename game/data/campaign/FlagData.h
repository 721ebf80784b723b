#pragma once

#include <cstdint>

#include "core/CCObject.h"

// A flag on a tile: a value lasting a number of turns.
class FlagData : public CCObject
{
public:
    // Lasts the fight's scroll parameter in turns.
    FlagData(int32_t value, int32_t turns) : m_value(value), m_remainingTurns(turns) {}

    int32_t getValue() const { return m_value; }
    // The turns left, shown as 0 while the floor holds a curse charge (its skill-2 charge count is
    // 1 or more).
    int32_t getRemainingTurns(int32_t curseCharges) const { return curseCharges < 1 ? m_remainingTurns : 0; }
    // One turn passes; the count stops at 0.
    void tick()
    {
        if (m_remainingTurns > 0) --m_remainingTurns;
    }

private:
    int32_t m_value;
    int32_t m_remainingTurns;
};
