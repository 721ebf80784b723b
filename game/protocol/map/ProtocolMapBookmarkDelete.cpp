/*
 * Sends the row and column of a bookmark, and removes it from the local player only once the
 * request has succeeded.
 */
#include "protocol/map/ProtocolMapBookmarkDelete.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"

void ProtocolMapBookmarkDelete::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_row);
    getSendBuffer()->writeInt32(m_column);
}

void ProtocolMapBookmarkDelete::onSuccess()
{
    Player::sharedPlayer()->removeBookmark(m_row, m_column);
}
