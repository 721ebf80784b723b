/*
 * Reads the count and hands it to the player, whose old count stands if the buffer runs short.
 */
#include "protocol/push/ProtocolNotifyPrisonerCount.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolRead.h"

void ProtocolNotifyPrisonerCount::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t count = buffer->readInt32();
    if (!buffer->isOverrun()) ProtocolRead::player(kCode)->setPrisonerCount(count);
}
