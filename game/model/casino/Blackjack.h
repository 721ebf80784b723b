#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class MISocketBuffer;
class NoticeGroup;
class Reward;

// The casino's current blackjack game as the server deals it. Status 0 in play, 1 won, 3 lost,
// anything else a draw.
class Blackjack : public CCObject
{
public:
    Blackjack();
    ~Blackjack() override;
    // A new game owned by the caller.
    static Blackjack* create();

    // The installed game; null when none.
    static Blackjack* sharedBlackjack();
    // Retains the new game (may be null) and releases the old one.
    static void setSharedBlackjack(Blackjack* game);

    virtual int64_t getBet() const { return m_bet; }
    virtual void setBet(int64_t bet) { m_bet = bet; }
    virtual int32_t getMultiplier() const { return m_multiplier; }
    virtual void setMultiplier(int32_t multiplier) { m_multiplier = multiplier; }
    virtual CCArray* getDealerCards() const { return m_dealerCards; }
    virtual CCArray* getPlayerCards() const { return m_playerCards; }
    virtual int32_t getCheatCount() const { return m_cheatCount; }
    virtual void setCheatCount(int32_t count) { m_cheatCount = count; }
    virtual Reward* getReward() const { return m_reward; }
    virtual int32_t getStatus() const { return m_status; }
    virtual void setStatus(int32_t status) { m_status = status; }

    // int64 bet; int32 multiplier; the dealer's open card (a face-down card follows it in the
    // hand); int32 n and n player cards; int32 cheat count; a reward. The hands are replaced,
    // not appended to. False at a cut or hostile record, with the game left as it was.
    bool readFromBuffer(MISocketBuffer* buffer);
    // int32 status; int32 n and n cards, the dealer's whole hand; on a win a notice group, each
    // notice applied while read. False at a cut record; the game changes only when the status
    // and the cards were read whole.
    bool readDealerResult(MISocketBuffer* buffer);

private:
    int64_t m_bet = -1;
    int32_t m_multiplier = -1;
    CCArray* m_dealerCards;
    CCArray* m_playerCards;
    int32_t m_cheatCount = 0;
    Reward* m_reward = nullptr;
    int32_t m_status = 0;
};
