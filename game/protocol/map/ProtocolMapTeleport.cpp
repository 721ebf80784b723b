/*
 * Moves the player's city and, when a window is held, refills it from the same reply. encode sends
 * a flag for the window and onSuccess reads cells only in that same case, so the two conditions
 * must agree.
 */
#include "protocol/map/ProtocolMapTeleport.h"

#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"

void ProtocolMapTeleport::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    buffer->writeInt32(getRow());
    buffer->writeInt32(getColumn());
    buffer->writeInt32(getWorldMap() != nullptr ? 1 : 0);
}

void ProtocolMapTeleport::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    Player* player = Player::sharedPlayer();
    const bool counted = player->readItemCount(buffer);
    const int32_t cityRow = buffer->readInt32();
    const int32_t cityColumn = buffer->readInt32();
    // The window keeps its origin: the map screen scrolls to the city itself.
    const bool ok = counted && ModelRead::intact(buffer) && (getWorldMap() == nullptr || readWindow(buffer));
    if (!ProtocolFields::readsHeld(this, ok)) return;
    // The city moves only once the entire reply has been read; row goes to Y and column to X.
    player->setCityY(cityRow);
    player->setCityX(cityColumn);
}
