/*
 * Parses one order and merges it into the player's orders, recording whether it was added.
 */
#include "protocol/push/ProtocolNotifyOrderChange.h"

#include "framework/net/MISocketBuffer.h"
#include "model/orders/PendingOrder.h"
#include "protocol/ProtocolRead.h"

ProtocolNotifyOrderChange::~ProtocolNotifyOrderChange()
{
    if (m_order != nullptr) m_order->release();
}

void ProtocolNotifyOrderChange::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    PendingOrder* order = PendingOrder::createFromBuffer(buffer);
    if (order == nullptr) {
        if (!buffer->isOverrun()) markMalformed();
        return;
    }
    bool added = false;
    // The parsed order is not released here after the merge; m_order keeps the returned one, which
    // the destructor releases.
    m_order = ProtocolRead::mergeOrder(ProtocolRead::player(kCode), order, added);
    m_newOrder = added ? 1 : 0;
}
