/*
 * Sets the shared player's stationed troops from the reply; a reply cut short changes nothing.
 */
#include "protocol/city/ProtocolBuildingQueryStronghold.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"

void ProtocolBuildingQueryStronghold::onSuccess()
{
    const int32_t stationed = getReceiveBuffer()->readInt32();
    if (getReceiveBuffer()->isOverrun()) return;
    Player::sharedPlayer()->setStationedTroop(stationed);
}
