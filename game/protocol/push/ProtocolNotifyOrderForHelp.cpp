/*
 * Parses a help request and keeps it in m_order; a null result is marked malformed unless the
 * buffer ran out.
 */
#include "protocol/push/ProtocolNotifyOrderForHelp.h"

#include "framework/net/MISocketBuffer.h"
#include "model/orders/PendingOrder.h"

ProtocolNotifyOrderForHelp::~ProtocolNotifyOrderForHelp()
{
    if (m_order != nullptr) m_order->release();
}

void ProtocolNotifyOrderForHelp::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    m_order = PendingOrder::createHelpRequestFromBuffer(buffer);
    if (m_order == nullptr && !buffer->isOverrun()) markMalformed();
}
