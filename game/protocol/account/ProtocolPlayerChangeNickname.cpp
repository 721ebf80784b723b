/*
 * Sends the player's id with the new name. On success the rename count goes to the current player
 * and the name to the player the request was built for, which are reached through separate
 * pointers.
 */
#include "protocol/account/ProtocolPlayerChangeNickname.h"

#include "core/CCString.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"

ProtocolPlayerChangeNickname::ProtocolPlayerChangeNickname(Player* player, CCString* nickname)
    : m_player(player), m_nickname(nickname)
{
    setCode(kCode);
    // Neither argument may be null, as both are used without a check here and in the destructor.
    m_player->retain();
    m_nickname->retain();
}

ProtocolPlayerChangeNickname::~ProtocolPlayerChangeNickname()
{
    m_player->release();
    m_nickname->release();
}

void ProtocolPlayerChangeNickname::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    buffer->writeInt64(m_player->getPlayerId());
    ProtocolFields::writeString(buffer, m_nickname);
}

void ProtocolPlayerChangeNickname::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t renameCount = buffer->readInt32();
    // The property update follows the count and is skipped if that was cut off.
    const bool ok = !buffer->isOverrun() && ProtocolFields::readPropertyUpdate(buffer) != -1;
    if (!ProtocolFields::readsHeld(this, ok)) return;
    Player::sharedPlayer()->setRenameCount(renameCount);
    // The reply brings no name, so the one that was sent is used.
    m_player->setName(m_nickname);
}

void ProtocolPlayerChangeNickname::onFailure()
{
    ProtocolFields::readShortfall(this);
}
