/*
 * Reads one boost and hands it over only when complete; the local reference is dropped either way,
 * so the player must hold its own.
 */
#include "protocol/push/ProtocolNotifyEffectData.h"

#include "data/EffectData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolRead.h"

void ProtocolNotifyEffectData::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    auto* boost = new EffectData();
    if (boost->readFromBuffer(buffer) && !buffer->isOverrun()) ProtocolRead::player(kCode)->addBoost(boost);
    boost->release();
}
