/*
 * Delegates to the shared quest status reader, giving it the buffer and current player.
 */
#include "protocol/push/ProtocolNotifyQuestStatus.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolRead.h"

void ProtocolNotifyQuestStatus::onSuccess()
{
    ProtocolRead::questStatus(getReceiveBuffer(), ProtocolRead::player(kCode));
}
