/*
 * Reads a reply made of one record of the caller's kind and then a gear state. Both are applied
 * after the overrun test, so a cut reply changes nothing; the state goes to m_gearId.
 */
#include "protocol/ProtocolGearStateRequest.h"

#include "framework/net/MISocketBuffer.h"

ProtocolGearStateRequest::ProtocolGearStateRequest(int32_t code, int32_t gearId) : m_gearId(gearId)
{
    setCode(code);
}

void ProtocolGearStateRequest::readRecordAndGearState(ReplyRecord::Kind first)
{
    MISocketBuffer* buffer = getReceiveBuffer();
    ReplyRecord record(first);
    ReplyRecord state(ReplyRecord::kGearState);
    record.read(buffer);
    state.read(buffer);
    if (buffer->isOverrun()) return;
    record.apply(getCode());
    state.apply(getCode(), m_gearId);
}
