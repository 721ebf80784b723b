/*
 * Keeps the delta and lets a Player read the property update, remembering which property it named.
 */
#include "model/push/NoticeResource.h"

#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"

bool NoticeResource::readFromBuffer(MISocketBuffer* buffer)
{
    m_delta = buffer->readInt64();
    if (!ModelRead::intact(buffer)) return false;
    Player* player = Player::sharedPlayer();
    if (player != nullptr) {
        m_propertyId = player->readPropertyUpdate(buffer);
    } else {
        // Nobody to apply it to; the update is still consumed.
        Player* scratch = Player::create();
        m_propertyId = scratch->readPropertyUpdate(buffer);
        scratch->release();
    }
    // The id doubles as the result: -1 means the update failed, and the notice then counts as cut
    // short.
    return m_propertyId != -1;
}
