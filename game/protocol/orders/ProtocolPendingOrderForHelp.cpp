/*
 * Sends an order's id to ask for help and records on that same order that help was asked.
 */
#include "protocol/orders/ProtocolPendingOrderForHelp.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/orders/PendingOrder.h"

ProtocolPendingOrderForHelp::ProtocolPendingOrderForHelp(PendingOrder* order) : m_order(order)
{
    setCode(kCode);
    m_order->retain();
}

ProtocolPendingOrderForHelp::~ProtocolPendingOrderForHelp()
{
    m_order->release();
}

void ProtocolPendingOrderForHelp::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_order->getOrderId());
}

void ProtocolPendingOrderForHelp::onSuccess()
{
    m_order->setHelpAsked(true);
}

// Error 20008 ends as a success does, with the order marked as asked; 20025 clears the alliance id
// instead, and other codes change nothing.
void ProtocolPendingOrderForHelp::onFailure()
{
    if (getErrorCode() == 20025) {
        // Not in an alliance (any more).
        Player::sharedPlayer()->setAllianceId(-1);
    } else if (getErrorCode() == 20008) {
        m_order->setHelpAsked(true);
    }
}
