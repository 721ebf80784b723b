/*
 * Parses an order and its helper's summary, and merges the order only when both were read.
 */
#include "protocol/push/ProtocolNotifyOrderHelp.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/orders/PendingOrder.h"
#include "protocol/ProtocolRead.h"

ProtocolNotifyOrderHelp::~ProtocolNotifyOrderHelp()
{
    if (m_order != nullptr) m_order->release();
    if (m_helpingPlayer != nullptr) m_helpingPlayer->release();
}

void ProtocolNotifyOrderHelp::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    PendingOrder* order = PendingOrder::createFromBuffer(buffer);
    // The summary follows the order in the buffer, so it is not attempted when the order failed.
    Player* helper = order != nullptr ? Player::createSummary(buffer) : nullptr;
    if (helper == nullptr) {
        // The order was parsed but never merged, so its reference is given back here.
        if (order != nullptr) order->release();
        if (!buffer->isOverrun()) markMalformed();
        return;
    }
    m_helpingPlayer = helper;
    bool added = false;
    m_order = ProtocolRead::mergeOrder(ProtocolRead::player(kCode), order, added);
}
