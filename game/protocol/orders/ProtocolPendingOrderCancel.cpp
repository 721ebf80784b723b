#include "protocol/orders/ProtocolPendingOrderCancel.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/orders/PendingOrder.h"

ProtocolPendingOrderCancel::ProtocolPendingOrderCancel(PendingOrder* order) : m_order(order)
{
    setCode(kCode);
    if (m_order != nullptr) m_order->retain();
}

ProtocolPendingOrderCancel::~ProtocolPendingOrderCancel()
{
    if (m_order != nullptr) m_order->release();
}

void ProtocolPendingOrderCancel::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_order != nullptr ? m_order->getOrderId() : -1);
}

void ProtocolPendingOrderCancel::onSuccess()
{
    Player* player = Player::sharedPlayer();
    if (m_order != nullptr) player->removePendingOrder(m_order->getOrderId());
}
