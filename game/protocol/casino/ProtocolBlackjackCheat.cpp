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
    Blackjack* game = Blackjack::sharedBlackjack();
    const int32_t cards = game != nullptr ? static_cast<int32_t>(game->getPlayerCards()->count()) : 0;
    getSendBuffer()->writeInt64(ProtocolRead::currentGameId());
    getSendBuffer()->writeInt32(cards - 1);
}

void ProtocolBlackjackCheat::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    if (!ProtocolRead::player(kCode)->readItemCount(buffer)) return;
    Poker* card = Poker::create();
    if (card->readFromBuffer(buffer) && !buffer->isOverrun()) {
        Blackjack* game = Blackjack::sharedBlackjack();
        CCArray* hand = game != nullptr ? game->getPlayerCards() : nullptr;
        if (hand == nullptr || hand->count() == 0) {
            CCLog("reply %d: no card to replace", kCode);
        } else {
            hand->removeObjectAtIndex(hand->count() - 1);
            hand->addObject(card);
        }
    }
    card->release();
}

void ProtocolBlackjackCheat::onFailure()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    if (getErrorCode() == ProtocolFields::kErrorAlreadyDone) {
        bool has = false;
        if (ProtocolRead::gameAndItemCount(buffer, kCode, has)) {
            m_hasGame = has;
        } else if (!buffer->isOverrun()) {
            markMalformed();
        }
    } else if (getErrorCode() == ProtocolFields::kErrorNotEnough) {
        ProtocolRead::player(kCode)->readItemCount(buffer);
    }
}
