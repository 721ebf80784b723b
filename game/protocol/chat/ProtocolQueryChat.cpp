/*
 * Sends the channel kind and takes the reply's channel choice, channel id and chat lines into the
 * message, where the caller reads them afterwards.
 */
#include "protocol/chat/ProtocolQueryChat.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "protocol/ProtocolRead.h"

ProtocolQueryChat::ProtocolQueryChat(uint8_t channelKind, uint8_t tabSwitch)
    : m_tabSwitch(tabSwitch), m_channelKind(channelKind), m_chats(new CCArray())
{
    setCode(kCode);
}

ProtocolQueryChat::~ProtocolQueryChat()
{
    m_chats->release();
}

void ProtocolQueryChat::encode()
{
    MIProtocolResponse::encode();
    getSendBuffer()->writeInt32(m_channelKind);
}

void ProtocolQueryChat::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    // Only 1 asks for the choice; any other value counts as 0.
    const bool needsChoice = buffer->readInt32() == 1;
    const int32_t channelId = buffer->readInt32();
    auto* chats = new CCArray();
    ProtocolRead::chats(buffer, chats, true);
    // Everything was read into locals first, so a reply that ends early leaves the choice, the id
    // and the list as they were.
    if (!buffer->isOverrun()) {
        m_needsChannelChoice = needsChoice;
        m_channelId = channelId;
        m_chats->addObjectsFromArray(chats);
    }
    chats->release();
}
