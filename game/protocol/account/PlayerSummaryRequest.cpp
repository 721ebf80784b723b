/*
 * Holds a reference to the player for the life of the request and sends that player's id after the
 * base class's part, or -1 when built without a player.
 */
#include "protocol/account/PlayerSummaryRequest.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"

PlayerSummaryRequest::PlayerSummaryRequest(int32_t code, Player* player) : m_player(player)
{
    setCode(code);
    if (m_player != nullptr) m_player->retain();
}

PlayerSummaryRequest::~PlayerSummaryRequest()
{
    if (m_player != nullptr) m_player->release();
}

void PlayerSummaryRequest::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt64(m_player != nullptr ? m_player->getPlayerId() : -1);
}
