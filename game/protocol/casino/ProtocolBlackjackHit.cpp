/*
 * Asks for a card by game id and card index, and adds the one in the reply to the shared hand.
 * setCardIndex has to be called before sending, since the same index later decides whether the
 * card is added. If the game was already finished, the failure path reads it, with the notices
 * going into the group made in the constructor.
 */
#include "protocol/casino/ProtocolBlackjackHit.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "framework/net/MISocketBuffer.h"
#include "model/casino/Blackjack.h"
#include "model/casino/Poker.h"
#include "model/push/NoticeGroup.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

ProtocolBlackjackHit::ProtocolBlackjackHit() : m_notices(new NoticeGroup())
{
    setCode(kCode);
}

ProtocolBlackjackHit::~ProtocolBlackjackHit()
{
    m_notices->release();
}

void ProtocolBlackjackHit::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt64(ProtocolRead::currentGameId());
    getSendBuffer()->writeInt32(m_cardIndex);
}

void ProtocolBlackjackHit::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    Poker* card = Poker::create();
    if (card->readFromBuffer(buffer) && !buffer->isOverrun()) {
        Blackjack* game = Blackjack::sharedBlackjack();
        // The sign is tested first because -1, the index when none was set, would become a huge
        // unsigned number. With index 2 a hand of two takes the card and grows to three.
        if (m_cardIndex >= 0 && game->getPlayerCards()->count() == static_cast<unsigned int>(m_cardIndex)) {
            // A repeated reply finds the hand already grown and adds nothing.
            game->getPlayerCards()->addObject(card);
        }
    }
    card->release();
}

void ProtocolBlackjackHit::onFailure()
{
    if (getErrorCode() != ProtocolFields::kErrorAlreadyDone) return;
    MISocketBuffer* buffer = getReceiveBuffer();
    bool has = false;
    if (!ProtocolRead::finishedGame(buffer, has, m_notices) && !buffer->isOverrun()) markMalformed();
}
