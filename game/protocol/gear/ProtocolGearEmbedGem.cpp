#include "protocol/gear/ProtocolGearEmbedGem.h"

#include "framework/net/MISocketBuffer.h"
#include "protocol/ProtocolFields.h"

ProtocolGearEmbedGem::ProtocolGearEmbedGem(int32_t gearId, int32_t gemSlot, int32_t gemItemId)
    : ProtocolGearStateRequest(kCode, gearId), m_gemSlot(gemSlot), m_gemItemId(gemItemId)
{
}

void ProtocolGearEmbedGem::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    buffer->writeInt32(getGearId());
    buffer->writeInt32(m_gemSlot);
    buffer->writeInt32(m_gemItemId);
}

void ProtocolGearEmbedGem::onSuccess()
{
    // The gem's new count, then the gear.
    readRecordAndGearState(DeferredRead::kItemCount);
}

void ProtocolGearEmbedGem::onFailure()
{
    // Not enough gems, or the slot is taken: the same resynchronisation.
    if (getErrorCode() == ProtocolFields::kErrorNotEnough ||
        getErrorCode() == ProtocolFields::kErrorAlreadyDone)
        readRecordAndGearState(DeferredRead::kItemCount);
}
