/*
 * Sends a scout to a map cell and records the march that results. The target is retained for the
 * life of the message and supplies the row and column. A successful reply holds two property
 * updates and then the new march, which keepNewMarch stores in m_march.
 */
#include "protocol/ProtocolMapScout.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/PendingOrder.h"
#include "model/Player.h"
#include "model/WorldMapItem.h"
#include "protocol/ProtocolMarchRequest.h"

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
    ProtocolRequest::encode();
    MISocketBuffer* buffer = getSendBuffer();
    // Without a target both coordinates go out as -1, so the layout stays the same.
    buffer->writeInt32(m_target != nullptr ? m_target->getRow() : -1);
    buffer->writeInt32(m_target != nullptr ? m_target->getColumn() : -1);
    buffer->writeInt64(m_targetPlayerId);
}

void ProtocolMapScout::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    Player* player = Player::sharedPlayer();
    if (player == nullptr) return;
    // A negative property id means a failed read. The chain stops there, so the march is not read
    // from a misplaced position.
    if (player->readPropertyUpdate(buffer) < 0 || player->readPropertyUpdate(buffer) < 0 ||
        !ProtocolMarchRequest::keepNewMarch(buffer, player, m_march))
        refuseReply();
}

void ProtocolMapScout::onFailure()
{
    // Not enough of the scouting cost: the reply carries its current amount.
    Player* player = Player::sharedPlayer();
    if (getErrorCode() == 20013 && player != nullptr) player->readPropertyUpdate(getReceiveBuffer());
}
