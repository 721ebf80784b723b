/*
 * Sends the chosen mode and lets the current player read the property update of the reply, after a
 * success as well as after a not-enough error.
 */
#include "protocol/account/ProtocolClaimSpecialOnlineReward.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/push/NoticeGroup.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

ProtocolClaimSpecialOnlineReward::ProtocolClaimSpecialOnlineReward(bool mode)
    : m_mode(mode), m_notices(new NoticeGroup())
{
    setCode(kCode);
}

ProtocolClaimSpecialOnlineReward::~ProtocolClaimSpecialOnlineReward()
{
    m_notices->release();
}

void ProtocolClaimSpecialOnlineReward::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_mode ? 1 : 0);
}

void ProtocolClaimSpecialOnlineReward::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    // The notices stand before the property update, so when they cannot be read the update cannot
    // be located and is left unread.
    if (!m_notices->readFromBuffer(buffer)) {
        if (!buffer->isOverrun()) markMalformed();
        return;
    }
    Player::sharedPlayer()->readPropertyUpdate(buffer);
}

void ProtocolClaimSpecialOnlineReward::onFailure()
{
    // Other error codes leave the player unchanged.
    if (getErrorCode() == ProtocolFields::kErrorNotEnough)
        Player::sharedPlayer()->readPropertyUpdate(getReceiveBuffer());
}
