#pragma once

#include <cstdint>
#include <string>

#include "core/CCObject.h"

class MISocketBuffer;
class Scroll;

// A scroll on a tile of the current floor, lasting a number of turns.
class ScrollData : public CCObject
{
public:
    ScrollData() = default;
    ~ScrollData() override;

    // int32 scroll id, int32 value A, int32 value B; the scroll lasts the fight's scroll
    // parameter in turns. An id the scroll table does not hold leaves no scroll. False when the
    // buffer ran out.
    bool readFromBuffer(MISocketBuffer* buffer, int32_t turns);

    // Null for a scroll the table does not hold.
    virtual Scroll* getScroll() const { return m_scroll; }
    int32_t getValueA() const { return m_valueA; }
    int32_t getValueB() const { return m_valueB; }
    // The turns left, shown as 0 while the floor holds a scroll charge (its skill-5 charge count
    // is 1 or more); the count itself is kept.
    int32_t getRemainingTurns(int32_t scrollCharges) const
    {
        return scrollCharges < 1 ? m_remainingTurns : 0;
    }
    // One turn passes; the count stops at 0.
    void tick();
    // The scroll's format filled with its value: scroll 0 value B / 10, scrolls 1, 2, 4 and 5
    // value A / 10, scroll 3 value A whole; "" for any other scroll.
    std::string getDescription() const;

private:
    Scroll* m_scroll = nullptr;
    int32_t m_valueA = 0;
    int32_t m_valueB = 0;
    int32_t m_remainingTurns = 0;
};
