/*
 * Lists help requests of one kind into an array the message owns, so a receiver that needs the
 * array for longer must retain it.
 */
#include "protocol/orders/ProtocolPendingOrderQueryHelp.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/orders/PendingOrder.h"
#include "protocol/ProtocolRead.h"

ProtocolPendingOrderQueryHelp::ProtocolPendingOrderQueryHelp(int32_t kind, int32_t fromHelpPopup)
    : m_kind(kind), m_fromHelpPopup(fromHelpPopup), m_orders(new CCArray())
{
    setCode(kCode);
}

ProtocolPendingOrderQueryHelp::~ProtocolPendingOrderQueryHelp()
{
    m_orders->release();
}

void ProtocolPendingOrderQueryHelp::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_kind);
}

void ProtocolPendingOrderQueryHelp::onSuccess()
{
    // The reader is told that a record takes at least 4 bytes more than
    // PendingOrder::kMinRecordBytes.
    ProtocolRead::records(getReceiveBuffer(), m_orders, 4 + PendingOrder::kMinRecordBytes,
                          &PendingOrder::createHelpRequestFromBuffer);
}

void ProtocolPendingOrderQueryHelp::onFailure()
{
    // Only error 20025 has an effect: it clears the player's alliance id.
    if (getErrorCode() != 20025) return;
    Player::sharedPlayer()->setAllianceId(-1);
}
