/*
 * Speeds up an order by id, optionally with a shop item, and reads the order's new state back. The
 * state goes into the order the player holds now, looked up by id, because the message may carry a
 * copy of it. Both onSuccess and the time-mismatch branch of onFailure feed readOrderState through
 * readStaged, with apply deciding between a trial parse and a real one.
 */
#include "protocol/orders/ProtocolPendingOrderSpeedUp.h"

#include "core/CCLog.h"
#include "data/items/ShopItem.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/orders/PendingOrder.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolReplyReader.h"

ProtocolPendingOrderSpeedUp::ProtocolPendingOrderSpeedUp(PendingOrder* order, ShopItem* shopItem)
    : m_order(order), m_shopItem(shopItem)
{
    setCode(kCode);
    m_order->retain();
    if (m_shopItem != nullptr) m_shopItem->retain();
}

ProtocolPendingOrderSpeedUp::~ProtocolPendingOrderSpeedUp()
{
    m_order->release();
    if (m_shopItem != nullptr) m_shopItem->release();
}

void ProtocolPendingOrderSpeedUp::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_order->getOrderId());
    // An item id of -1 asks for the free speed-up.
    getSendBuffer()->writeInt32(m_shopItem != nullptr ? m_shopItem->getId() : -1);
}

PendingOrder* ProtocolPendingOrderSpeedUp::findHeldOrder() const
{
    return Player::sharedPlayer()->getPendingOrder(m_order->getOrderId());
}

bool ProtocolPendingOrderSpeedUp::readOrderState(MISocketBuffer* buffer, PendingOrder* held, bool apply)
{
    // Returning true keeps a vanished order from failing the reply, so the item fields read before
    // it still count.
    if (held == nullptr) {
        if (apply)
            CCLog("protocol %d: order %d is no longer held", getCode(), m_order->getOrderId());
        return true;
    }
    const int32_t type = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return false;
    // With a held order of type 2, a reply of type 3 ends here with false; only equal types go on
    // to the fields.
    if (type != held->getType()) {
        // The fields of another kind cannot be read into this order, nor skipped.
        CCLog("protocol %d: order %d came back as type %d", getCode(), held->getOrderId(), type);
        return false;
    }
    // The trial parse goes into a throwaway order of the same type, so held stays as it was even
    // if the fields are cut short.
    if (!apply) {
        PendingOrder* scratch = PendingOrder::createByType(type);
        const bool whole = scratch->readFromBuffer(buffer);
        scratch->release();
        return whole;
    }
    if (!held->readFromBuffer(buffer)) return false;
    // A screen may have sent a copy of the player's order; it shows the new state too.
    if (m_order != held) m_order->copyFrom(held);
    return true;
}

void ProtocolPendingOrderSpeedUp::onSuccess()
{
    PendingOrder* held = findHeldOrder();
    const bool withItem = m_shopItem != nullptr;
    ProtocolReplyReader::readStaged(
        getReceiveBuffer(), [this, held, withItem](MISocketBuffer* buffer, Player* player, bool apply) {
            // The item fields come before the order state and only with an item, so the free
            // speed-up must skip them to stay aligned with the reply.
            if (withItem && !(player->readItemCount(buffer) && player->readPurchaseCount(buffer) &&
                              ProtocolReplyReader::readProperty(buffer, player))) {
                return false;
            }
            return readOrderState(buffer, held, apply);
        });
}

void ProtocolPendingOrderSpeedUp::onFailure()
{
    if (getErrorCode() == ProtocolFields::kErrorNotEnough) {
        // The apply flag goes unused, as this callback changes nothing of the message's own.
        ProtocolReplyReader::readStaged(getReceiveBuffer(), [](MISocketBuffer* buffer, Player* player, bool) {
            return player->readItemCount(buffer) && ProtocolReplyReader::readProperty(buffer, player);
        });
    } else if (getErrorCode() == ProtocolFields::kErrorTimeMismatch) {
        PendingOrder* held = findHeldOrder();
        ProtocolReplyReader::readStaged(getReceiveBuffer(),
                                        [this, held](MISocketBuffer* buffer, Player*, bool apply) {
                                            return readOrderState(buffer, held, apply);
                                        });
    }
}
