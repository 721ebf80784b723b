/*
 * Sends a scout to a cell and keeps the march that the reply describes. encode writes the cell and
 * the owner's id; onSuccess reads two property updates and then the march, which reaches m_march
 * through keepMarch; onFailure reads the shortfall.
 */
#include "protocol/map/ProtocolMapScout.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/map/WorldMapItem.h"
#include "model/orders/PendingOrder.h"
#include "protocol/ProtocolFields.h"
#include "protocol/army/ProtocolMarchRequest.h"

ProtocolMapScout::ProtocolMapScout(WorldMapItem* target, int64_t targetPlayerId)
    : m_target(target), m_targetPlayerId(targetPlayerId)
{
    setCode(kCode);
    if (m_target != nullptr) m_target->retain();
}

ProtocolMapScout::~ProtocolMapScout()
{
    if (m_target != nullptr) m_target->release();
    if (m_march != nullptr) m_march->release();
}

void ProtocolMapScout::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    // Without a cell both coordinates go out as -1.
    buffer->writeInt32(m_target != nullptr ? m_target->getRow() : -1);
    buffer->writeInt32(m_target != nullptr ? m_target->getColumn() : -1);
    buffer->writeInt64(m_targetPlayerId);
}

void ProtocolMapScout::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    Player* player = Player::sharedPlayer();
    PendingOrder* march = nullptr;
    // Both updates precede the march in the reply; a negative result from either stops the chain
    // and leaves march null.
    if (player->readPropertyUpdate(buffer) >= 0 && player->readPropertyUpdate(buffer) >= 0) {
        march = PendingOrder::createFromBuffer(buffer);
    }
    if (ProtocolFields::readsHeld(this, march != nullptr)) {
        ProtocolMarchRequest::keepMarch(player, march, m_march);
    } else if (march != nullptr) {
        // A march from a rejected reply never reaches keepMarch, so its reference ends here.
        march->release();
    }
}

void ProtocolMapScout::onFailure()
{
    // Not enough of the scouting cost: the reply carries its current amount.
    ProtocolFields::readShortfall(this);
}
