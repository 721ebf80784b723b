/*
 * Writes a march whose goal is a player rather than a cell, so the payload is built here: player
 * id, city Y, city X, then the troops.
 */
#include "protocol/map/ProtocolMapGarrison.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/army/TroopParam.h"

ProtocolMapGarrison::ProtocolMapGarrison(Player* ally, CCArray* troops)
    : ProtocolMarchRequest(kCode, ally, troops)
{
}

void ProtocolMapGarrison::encode()
{
    ProtocolMarchRequest::encode();
    MISocketBuffer* buffer = getSendBuffer();
    Player* ally = getTarget();
    // Without an ally the id and both coordinates go out as -1, which keeps the field layout
    // fixed.
    buffer->writeInt64(ally != nullptr ? ally->getPlayerId() : -1);
    buffer->writeInt32(ally != nullptr ? ally->getCityY() : -1);
    buffer->writeInt32(ally != nullptr ? ally->getCityX() : -1);
    TroopParam::writeList(buffer, getTroops());
}

Player* ProtocolMapGarrison::getTarget() const
{
    return static_cast<Player*>(getTargetObject());
}
