#include "protocol/gear/ProtocolGearRemoveGem.h"

#include "framework/net/MISocketBuffer.h"
#include "protocol/ProtocolFields.h"

void ProtocolGearRemoveGem::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    buffer->writeInt32(getGearId());
    buffer->writeInt32(m_gemSlot);
}

void ProtocolGearRemoveGem::onSuccess()
{
    // The gem returned, then the gear.
    readRecordAndGearState(DeferredRead::kItemCount);
}

void ProtocolGearRemoveGem::onFailure()
{
    // The slot was already empty: the whole item list and the gear as they are.
    if (getErrorCode() == ProtocolFields::kErrorAlreadyDone) readRecordAndGearState(DeferredRead::kItems);
}
