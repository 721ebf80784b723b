/*
 * Reads whether another game follows, together with the item count, and keeps the flag only if the
 * whole read succeeded; the message adds no fields of its own.
 */
#include "protocol/casino/ProtocolBlackjackResume.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

void ProtocolBlackjackResume::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    bool has = false;
    if (ProtocolRead::gameAndItemCount(buffer, has)) {
        m_hasGame = has;
    } else if (!buffer->isOverrun()) {
        markMalformed();
    }
}

void ProtocolBlackjackResume::onFailure()
{
    if (getErrorCode() == ProtocolFields::kErrorNotEnough)
        Player::sharedPlayer()->readItemCount(getReceiveBuffer());
}
