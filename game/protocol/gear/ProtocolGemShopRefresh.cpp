/*
 * Takes two property updates and then the shop state into the player; the not-enough failure
 * brings a single update.
 */
#include "protocol/gear/ProtocolGemShopRefresh.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"
#include "protocol/ProtocolRead.h"

void ProtocolGemShopRefresh::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    Player* player = Player::sharedPlayer();
    // Each update is read only if the one before it succeeded, and the shop only after both.
    if (player->readPropertyUpdate(buffer) == -1 || player->readPropertyUpdate(buffer) == -1) return;
    if (!ProtocolRead::gemShop(buffer, player) && !buffer->isOverrun()) markMalformed();
}

void ProtocolGemShopRefresh::onFailure()
{
    if (getErrorCode() == ProtocolFields::kErrorNotEnough)
        Player::sharedPlayer()->readPropertyUpdate(getReceiveBuffer());
}
