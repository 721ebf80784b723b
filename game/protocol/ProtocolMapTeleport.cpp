/*
 * Moves the city and, when a window was given, refills it from the same reply. The item count
 * comes first, then the city's row and column, then the window.
 */
#include "protocol/ProtocolMapTeleport.h"

#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"

void ProtocolMapTeleport::encode()
{
    ProtocolRequest::encode();
    MISocketBuffer* buffer = getSendBuffer();
    buffer->writeInt32(getRow());
    buffer->writeInt32(getColumn());
    // The flag tells whether a window came with the request. onSuccess reads cells under the same
    // condition, so the two must stay in step.
    buffer->writeInt32(getWorldMap() != nullptr ? 1 : 0);
}

void ProtocolMapTeleport::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    Player* player = Player::sharedPlayer();
    if (player == nullptr) return;
    if (!player->readItemCount(buffer)) return refuseReply();
    const int32_t cityRow = buffer->readInt32();
    const int32_t cityColumn = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return;
    // The window keeps its origin: the map screen scrolls to the city itself.
    if (getWorldMap() != nullptr && !readWindow(buffer)) return refuseReply();
    // Rows map to y and columns to x. The city moves last, after the window has been read.
    player->setCityY(cityRow);
    player->setCityX(cityColumn);
}
