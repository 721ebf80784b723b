#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class CCString;
class MISocketBuffer;

// One playing card of the casino table. Number 0 is a card drawn face down.
class Poker : public CCObject
{
public:
    Poker() = default;
    // A new card owned by the caller.
    static Poker* create(int32_t number = 0, int32_t suit = -1);

    virtual int32_t getNumber() const { return m_number; }
    virtual void setNumber(int32_t number) { m_number = number; }
    virtual int32_t getSuit() const { return m_suit; }
    virtual void setSuit(int32_t suit) { m_suit = suit; }

    // int32 suit, then int32 number; false when the record is cut short.
    bool readFromBuffer(MISocketBuffer* buffer);
    // Red numbers for hearts and squares, blue for spades and clubs; autoreleased.
    CCString* getNumberImageName() const;
    // Null for a suit outside 0-3.
    const char* getSuitImageName() const;

    // The blackjack value of cards 0..lastIndex: aces count 11 until the hand would pass 21.
    // 0 when lastIndex is negative; indices past the array are not counted.
    static int32_t getHandValue(CCArray* cards, int32_t lastIndex);

    static constexpr int32_t kRecordBytes = 8;

private:
    int32_t m_number = 0;
    int32_t m_suit = -1;
};
