/*
 * Reads a card, names its images and values a blackjack hand. Cards come off the wire suit first,
 * while create takes the number first.
 */
#include "model/casino/Poker.h"

#include <algorithm>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"

Poker* Poker::create(int32_t number, int32_t suit)
{
    auto* card = new Poker();
    card->m_number = number;
    card->m_suit = suit;
    return card;
}

bool Poker::readFromBuffer(MISocketBuffer* buffer)
{
    const int32_t suit = buffer->readInt32();
    const int32_t number = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return false;
    m_suit = suit;
    m_number = number;
    return true;
}

CCString* Poker::getNumberImageName() const
{
    // Suits are 0 spade, 1 heart, 2 club and 3 square, so the odd ones are red.
    const bool red = m_suit == 1 || m_suit == 3;
    return safeFormatString(red ? "poker_num_%d_red.png" : "poker_num_%d_blue.png", m_number);
}

const char* Poker::getSuitImageName() const
{
    static const char* const kNames[] = {"poker_kind_spade.png", "poker_kind_heart.png",
                                         "poker_kind_club.png", "poker_kind_square.png"};
    if (m_suit < 0 || m_suit > 3) return nullptr;
    return kNames[m_suit];
}

int32_t Poker::getHandValue(CCArray* cards, int32_t lastIndex)
{
    if (cards == nullptr || lastIndex < 0) return 0;
    // Signed 64-bit arithmetic makes the last index of an empty array -1, so the loop does not
    // run.
    const int64_t last = std::min<int64_t>(lastIndex, static_cast<int64_t>(cards->count()) - 1);
    int32_t sum = 0;
    int32_t aces = 0;
    for (int64_t i = 0; i <= last; ++i) {
        auto* card = dynamic_cast<Poker*>(cards->objectAtIndex(static_cast<unsigned int>(i)));
        if (card == nullptr) continue;
        const int32_t number = card->getNumber();
        if (number == 1) {
            // Each ace starts at 11 and is remembered so that it can drop to 1 later.
            sum += 11;
            ++aces;
        } else if (number >= 2 && number <= 10) {
            sum += number;
        } else if (number >= 11 && number <= 13) {
            sum += 10;
        }
    }
    // Ace, ace, 9 starts as 31; one ace drops to 1 and the sum stops at 21. King, 9, 5 has no ace
    // and stays 24.
    while (sum > 21 && aces > 0) {
        sum -= 10;
        --aces;
    }
    return sum;
}
