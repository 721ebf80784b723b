/*
 * Takes a property update, then the shop state into the player; without a good update the shop is
 * not read.
 */
#include "protocol/gear/ProtocolGemShopQuery.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolRead.h"

void ProtocolGemShopQuery::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    Player* player = Player::sharedPlayer();
    if (player->readPropertyUpdate(buffer) == -1) return;
    if (!ProtocolRead::gemShop(buffer, player) && !buffer->isOverrun()) markMalformed();
}
