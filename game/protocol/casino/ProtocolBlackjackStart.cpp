/*
 * Sends the table index and installs the game from the reply as the shared one. setTableIndex has
 * to come before sending, since the index starts at -1.
 */
#include "protocol/casino/ProtocolBlackjackStart.h"

#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/casino/Blackjack.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

void ProtocolBlackjackStart::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_tableIndex);
}

void ProtocolBlackjackStart::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    if (!Player::sharedPlayer()->readItemCount(buffer)) return;
    Blackjack* game = ProtocolRead::game(buffer);
    if (game == nullptr) {
        if (!buffer->isOverrun()) markMalformed();
        return;
    }
    const bool newGame = ModelRead::boolean(buffer);
    // The flag comes after the game, so the game is installed only if the flag was in the buffer
    // too, and both change together.
    if (!buffer->isOverrun()) {
        Blackjack::setSharedBlackjack(game);
        m_newGame = newGame;
    }
    game->release();
}

void ProtocolBlackjackStart::onFailure()
{
    if (getErrorCode() == ProtocolFields::kErrorNotEnough)
        Player::sharedPlayer()->readItemCount(getReceiveBuffer());
}
