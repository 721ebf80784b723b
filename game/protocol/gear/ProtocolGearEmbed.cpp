#include "protocol/gear/ProtocolGearEmbed.h"

#include "framework/net/MISocketBuffer.h"
#include "protocol/ProtocolFields.h"

void ProtocolGearEmbed::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(getGearId());
}

void ProtocolGearEmbed::onSuccess()
{
    // The rune essence spent, then the gear.
    readRecordAndGearState(DeferredRead::kPropertyUpdate);
}

void ProtocolGearEmbed::onFailure()
{
    // Not enough rune essence: the current amount and the gear as they are.
    if (getErrorCode() == ProtocolFields::kErrorNotEnough)
        readRecordAndGearState(DeferredRead::kPropertyUpdate);
}
