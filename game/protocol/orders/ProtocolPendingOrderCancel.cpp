/*
 * Cancels an order by id and, on success, removes the player's order of that id.
 */
#include "protocol/orders/ProtocolPendingOrderCancel.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/orders/PendingOrder.h"

// The order is retained because its id is needed again when the reply arrives; null is not
// accepted.
ProtocolPendingOrderCancel::ProtocolPendingOrderCancel(PendingOrder* order) : m_order(order)
{
    setCode(kCode);
    m_order->retain();
}

ProtocolPendingOrderCancel::~ProtocolPendingOrderCancel()
{
    m_order->release();
}

void ProtocolPendingOrderCancel::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_order->getOrderId());
}

void ProtocolPendingOrderCancel::onSuccess()
{
    Player* player = Player::sharedPlayer();
    player->removePendingOrder(m_order->getOrderId());
}
