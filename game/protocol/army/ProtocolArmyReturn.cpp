/*
 * Reads one int32 from the reply and stores it as the shared player's lair badge count, unless the
 * reply was cut short.
 */
#include "protocol/army/ProtocolArmyReturn.h"

#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"

void ProtocolArmyReturn::onSuccess()
{
    const int32_t lairBadge = getReceiveBuffer()->readInt32();
    if (!ModelRead::intact(getReceiveBuffer())) return;
    Player::sharedPlayer()->setLairBadgeCount(lairBadge);
}
