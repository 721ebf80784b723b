#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"

class NoticeGroup;

// Asks for one more card of the current casino game; sent only while one is current (the table
// that sends it shows one).
class ProtocolBlackjackHit : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40052;

    ProtocolBlackjackHit();
    ~ProtocolBlackjackHit() override;

    // int64 game id, int32 card index.
    void encode() override;
    // One card, added to the player's hand only when the hand holds card-index cards.
    void onSuccess() override;
    // 20019: the finished game and its notices, when the server sends them.
    void onFailure() override;

    // The number of cards in the hand when the card was asked for.
    virtual int32_t getCardIndex() const { return m_cardIndex; }
    virtual void setCardIndex(int32_t index) { m_cardIndex = index; }
    // Notices of a failed reply; empty otherwise.
    virtual NoticeGroup* getNoticeGroup() const { return m_notices; }

private:
    int32_t m_cardIndex = -1;
    NoticeGroup* m_notices;
};
