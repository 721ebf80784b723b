/*
 * Brings the player's resources up to date, then merges the troop records; a read that fails
 * without an overrun marks the push malformed.
 */
#include "protocol/push/ProtocolNotifyTroopData.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolRead.h"

void ProtocolNotifyTroopData::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    Player* player = ProtocolRead::player(kCode);
    player->updateResources();
    if (!player->readTroops(buffer) && !buffer->isOverrun()) markMalformed();
}
