/*
 * Reads two property updates and then the number of lair attacks bought, which replaces the
 * player's count instead of adding to it.
 */
#include "protocol/account/ProtocolLairAttackTimesBuys.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"

void ProtocolLairAttackTimesBuys::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    // The first update that fails ends the reading, so the count is never taken from a wrong
    // position.
    const bool ok =
        ProtocolFields::readPropertyUpdate(buffer) != -1 && ProtocolFields::readPropertyUpdate(buffer) != -1;
    const int32_t bought = ok ? buffer->readInt32() : 0;
    if (!ProtocolFields::readsHeld(this, ok)) return;
    Player::sharedPlayer()->setLairAttackTimesBought(bought);
}

void ProtocolLairAttackTimesBuys::onFailure()
{
    ProtocolFields::readShortfall(this);
}
