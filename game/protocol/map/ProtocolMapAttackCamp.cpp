/*
 * Sends a march against a camp: after the base part come the target cell, the owner id and the
 * troops. The player's own protection ends only if the march reply could be read.
 */
#include "protocol/map/ProtocolMapAttackCamp.h"

#include "framework/net/MISocketBuffer.h"
#include "model/map/WorldMapItemCamp.h"
#include "protocol/army/TroopParam.h"

ProtocolMapAttackCamp::ProtocolMapAttackCamp(WorldMapItemCamp* target, CCArray* troops, int64_t ownerId)
    : ProtocolMarchRequest(kCode, target, troops), m_ownerId(ownerId)
{
}

void ProtocolMapAttackCamp::encode()
{
    ProtocolMarchRequest::encode();
    MISocketBuffer* buffer = getSendBuffer();
    writeTargetCell(buffer);
    buffer->writeInt64(m_ownerId);
    TroopParam::writeList(buffer, getTroops());
}

void ProtocolMapAttackCamp::onSuccess()
{
    if (readMarchReply()) endOwnProtection();
}

WorldMapItemCamp* ProtocolMapAttackCamp::getTarget() const
{
    // The constructor accepts only a WorldMapItemCamp as target, which is what this downcast
    // relies on.
    return static_cast<WorldMapItemCamp*>(getTargetObject());
}
