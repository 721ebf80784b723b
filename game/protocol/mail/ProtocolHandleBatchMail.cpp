/*
 * Sends a box and an operation code, then takes the new unread counters from the reply, which also
 * updates the player's badge if the reply is whole.
 */
#include "protocol/mail/ProtocolHandleBatchMail.h"

#include "framework/net/MISocketBuffer.h"

ProtocolHandleBatchMail::ProtocolHandleBatchMail(int32_t box, int32_t operation)
    : m_box(box), m_operation(operation)
{
    setCode(kCode);
}

void ProtocolHandleBatchMail::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    buffer->writeInt32(m_box);
    buffer->writeInt32(m_operation);
}

void ProtocolHandleBatchMail::onSuccess()
{
    m_counters.readWholeReply(getReceiveBuffer());
}
