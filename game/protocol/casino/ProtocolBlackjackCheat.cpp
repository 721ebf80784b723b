/*
 * Asks for a replacement of the player's last card and swaps it in the shared Blackjack hand. The
 * new card is read whole before the hand is touched, so a short reply leaves the old card in
 * place.
 */
#include "protocol/casino/ProtocolBlackjackCheat.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/casino/Blackjack.h"
#include "model/casino/Poker.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

void ProtocolBlackjackCheat::encode()
{
    MIProtocolResponse::encode();
    const auto cards = static_cast<int32_t>(Blackjack::sharedBlackjack()->getPlayerCards()->count());
    getSendBuffer()->writeInt64(ProtocolRead::currentGameId());
    // The index counts from 0, so a hand of three cards sends 2.
    getSendBuffer()->writeInt32(cards - 1);
}

void ProtocolBlackjackCheat::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    if (!Player::sharedPlayer()->readItemCount(buffer)) return;
    Poker* card = Poker::create();
    if (card->readFromBuffer(buffer) && !buffer->isOverrun()) {
        CCArray* hand = Blackjack::sharedBlackjack()->getPlayerCards();
        // The hand must not be empty here; one card out and one in keeps its size.
        hand->removeObjectAtIndex(hand->count() - 1);
        hand->addObject(card);
    }
    card->release();
}

void ProtocolBlackjackCheat::onFailure()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    if (getErrorCode() == ProtocolFields::kErrorAlreadyDone) {
        bool has = false;
        if (ProtocolRead::gameAndItemCount(buffer, has)) {
            m_hasGame = has;
        } else if (!buffer->isOverrun()) {
            // Marked only when the read failed without running past the end of the buffer.
            markMalformed();
        }
    } else if (getErrorCode() == ProtocolFields::kErrorNotEnough) {
        Player::sharedPlayer()->readItemCount(buffer);
    }
}
