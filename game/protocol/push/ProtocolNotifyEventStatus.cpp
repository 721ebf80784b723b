/*
 * Passes the receive buffer straight to the player, which does the parsing itself.
 */
#include "protocol/push/ProtocolNotifyEventStatus.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolRead.h"

void ProtocolNotifyEventStatus::onSuccess()
{
    ProtocolRead::player(kCode)->readEventStatus(getReceiveBuffer());
}
