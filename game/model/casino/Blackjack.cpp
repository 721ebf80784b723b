/*
 * Holds the blackjack table the player sits at and updates it from two server records. The first
 * record deals the game, with one dealer card open and one face down; the second replaces the
 * dealer's hand with the real cards and sets the status. Both are parsed into temporaries before
 * the hands are touched.
 */
#include "model/casino/Blackjack.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/casino/Poker.h"
#include "model/push/NoticeGroup.h"
#include "model/rewards/Reward.h"

namespace {

Blackjack* s_shared = nullptr;

// A card list into a new array owned by the caller; null when the list cannot be read whole.
CCArray* readCards(MISocketBuffer* buffer)
{
    CCArray* cards = CCArray::create();
    // This reference is what the caller gets, and it must release it.
    cards->retain();
    const bool read = ModelRead::list(buffer, cards, Poker::kRecordBytes, [](MISocketBuffer* b) -> CCObject* {
        Poker* card = Poker::create();
        if (card->readFromBuffer(b)) return card;
        card->release();
        return nullptr;
    });
    if (read) return cards;
    cards->release();
    return nullptr;
}

}  // namespace

Blackjack::Blackjack() : m_dealerCards(CCArray::create()), m_playerCards(CCArray::create())
{
    m_dealerCards->retain();
    m_playerCards->retain();
}

Blackjack::~Blackjack()
{
    m_dealerCards->release();
    m_playerCards->release();
    if (m_reward != nullptr) m_reward->release();
}

Blackjack* Blackjack::create()
{
    return new Blackjack();
}

Blackjack* Blackjack::sharedBlackjack()
{
    return s_shared;
}

void Blackjack::setSharedBlackjack(Blackjack* game)
{
    assignRetained(s_shared, game);
}

bool Blackjack::readFromBuffer(MISocketBuffer* buffer)
{
    const int64_t bet = buffer->readInt64();
    const int32_t multiplier = buffer->readInt32();
    Poker* open = Poker::create();
    if (!open->readFromBuffer(buffer)) {
        open->release();
        return false;
    }
    CCArray* players = readCards(buffer);
    const int32_t cheatCount = buffer->readInt32();
    // The reward is read only after the cards and the cheat count came through whole.
    Reward* reward =
        players != nullptr && ModelRead::intact(buffer) ? Reward::createFromBuffer(buffer) : nullptr;
    if (reward == nullptr) {
        open->release();
        if (players != nullptr) players->release();
        return false;
    }
    m_bet = bet;
    m_multiplier = multiplier;
    // Nothing can fail from here on, so the old hands may go.
    m_dealerCards->removeAllObjects();
    m_dealerCards->addObject(open);
    open->release();
    // A default card has number 0, which adds nothing to the hand value.
    Poker* hidden = Poker::create();
    m_dealerCards->addObject(hidden);
    hidden->release();
    m_playerCards->removeAllObjects();
    m_playerCards->addObjectsFromArray(players);
    players->release();
    m_cheatCount = cheatCount;
    if (m_reward != nullptr) m_reward->release();
    // The reward's creation reference moves into the member, hence no retain.
    m_reward = reward;
    return true;
}

bool Blackjack::readDealerResult(MISocketBuffer* buffer)
{
    const int32_t status = buffer->readInt32();
    CCArray* dealer = ModelRead::intact(buffer) ? readCards(buffer) : nullptr;
    if (dealer == nullptr) return false;
    m_status = status;
    m_dealerCards->removeAllObjects();
    m_dealerCards->addObjectsFromArray(dealer);
    dealer->release();
    // Only a win carries notices. If they fail to read, the result is false although the status
    // and hand are already replaced.
    if (status != 1) return true;
    NoticeGroup* notices = NoticeGroup::create();
    return notices->readFromBuffer(buffer);
}
