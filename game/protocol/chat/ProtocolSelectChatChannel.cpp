/*
 * Sends the id of the wanted language channel and, on success, keeps the id and chat lines that
 * the reply brings.
 */
#include "protocol/chat/ProtocolSelectChatChannel.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "protocol/ProtocolRead.h"

ProtocolSelectChatChannel::ProtocolSelectChatChannel(int32_t channelId)
    : m_channelId(channelId), m_chats(new CCArray())
{
    setCode(kCode);
}

ProtocolSelectChatChannel::~ProtocolSelectChatChannel()
{
    if (m_chats != nullptr) m_chats->release();
}

void ProtocolSelectChatChannel::setChats(CCArray* chats)
{
    assignRetained(m_chats, chats);
}

void ProtocolSelectChatChannel::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_channelId);
}

void ProtocolSelectChatChannel::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const int32_t channelId = buffer->readInt32();
    auto* chats = new CCArray();
    ProtocolRead::chats(buffer, chats, false);
    if (!buffer->isOverrun()) {
        // Until here the field holds the requested id, which encode() sent. A reply cut short
        // keeps that id and adds no lines, since both are read into locals first.
        m_channelId = channelId;
        m_chats->addObjectsFromArray(chats);
    }
    chats->release();
}
