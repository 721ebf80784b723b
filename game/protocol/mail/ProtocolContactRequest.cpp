/*
 * Writes the shared body of the contact requests after the base part. The player stays retained
 * until destruction, so subclasses can still read the id when the reply arrives.
 */
#include "protocol/mail/ProtocolContactRequest.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"

ProtocolContactRequest::ProtocolContactRequest(int32_t code, Player* player, uint8_t kind)
    : m_player(player), m_kind(kind)
{
    setCode(code);
    if (m_player != nullptr) m_player->retain();
}

ProtocolContactRequest::~ProtocolContactRequest()
{
    if (m_player != nullptr) m_player->release();
}

void ProtocolContactRequest::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    buffer->writeInt64(m_player->getPlayerId());
    buffer->writeInt32(m_kind);
}
