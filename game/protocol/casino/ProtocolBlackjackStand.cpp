/*
 * Sends the current game's id and reads the dealer's result into the shared Blackjack. If the game
 * was already finished, the failure reply is read for it instead, and its notices go into the
 * group made in the constructor.
 */
#include "protocol/casino/ProtocolBlackjackStand.h"

#include "core/CCLog.h"
#include "framework/net/MISocketBuffer.h"
#include "model/casino/Blackjack.h"
#include "model/push/NoticeGroup.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

ProtocolBlackjackStand::ProtocolBlackjackStand() : m_notices(new NoticeGroup())
{
    setCode(kCode);
}

ProtocolBlackjackStand::~ProtocolBlackjackStand()
{
    m_notices->release();
}

void ProtocolBlackjackStand::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt64(ProtocolRead::currentGameId());
}

void ProtocolBlackjackStand::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    if (!Blackjack::sharedBlackjack()->readDealerResult(buffer) && !buffer->isOverrun()) markMalformed();
}

void ProtocolBlackjackStand::onFailure()
{
    if (getErrorCode() != ProtocolFields::kErrorAlreadyDone) return;
    MISocketBuffer* buffer = getReceiveBuffer();
    bool has = false;
    if (ProtocolRead::finishedGame(buffer, has, m_notices)) {
        // Stored only after a successful read, so a failed one leaves hasGame false.
        m_hasGame = has;
    } else if (!buffer->isOverrun()) {
        markMalformed();
    }
}
