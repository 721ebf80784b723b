/*
 * Reads the delta, then lets the current player read the new count itself.
 */
#include "model/push/NoticeItem.h"

#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"

bool NoticeItem::readFromBuffer(MISocketBuffer* buffer)
{
    m_delta = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return false;
    Player* player = Player::sharedPlayer();
    if (player != nullptr) return player->readItemCount(buffer);
    // Without a player, id and count are still consumed so the next notice starts at the right
    // byte.
    buffer->readInt32();
    buffer->readInt32();
    return ModelRead::intact(buffer);
}
