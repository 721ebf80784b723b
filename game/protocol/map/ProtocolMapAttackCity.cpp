/*
 * Sends a march against a city, at once or as a rally. After the base part come the target cell,
 * owner id, rally index and troops, and a march reply that could be read ends the player's own
 * protection.
 */
#include "protocol/map/ProtocolMapAttackCity.h"

#include "framework/net/MISocketBuffer.h"
#include "model/map/WorldMapItemCity.h"
#include "protocol/army/TroopParam.h"

ProtocolMapAttackCity::ProtocolMapAttackCity(WorldMapItemCity* target, CCArray* troops, int64_t ownerId,
                                             int32_t rallyWaitIndex)
    : ProtocolMarchRequest(kCode, target, troops), m_ownerId(ownerId), m_rallyWaitIndex(rallyWaitIndex)
{
}

void ProtocolMapAttackCity::encode()
{
    ProtocolMarchRequest::encode();
    MISocketBuffer* buffer = getSendBuffer();
    writeTargetCell(buffer);
    buffer->writeInt64(m_ownerId);
    // An immediate attack still writes its 0, so the troop list stays at the same place in the
    // message.
    buffer->writeInt32(m_rallyWaitIndex);
    TroopParam::writeList(buffer, getTroops());
}

void ProtocolMapAttackCity::onSuccess()
{
    if (readMarchReply()) endOwnProtection();
}

WorldMapItemCity* ProtocolMapAttackCity::getTarget() const
{
    return static_cast<WorldMapItemCity*>(getTargetObject());
}
