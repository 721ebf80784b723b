/*
 * Reads the new name, sets it on the player only if complete, and releases the local reference
 * either way.
 */
#include "protocol/push/ProtocolNotifyRename.h"

#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolRead.h"

void ProtocolNotifyRename::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    CCString* name = buffer->readString();
    if (!buffer->isOverrun()) ProtocolRead::player(kCode)->setName(name);
    name->release();
}
