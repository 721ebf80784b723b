/*
 * Parses one chat line and files it with the player as the latest of its channel, while the push
 * keeps its own reference for getChat.
 */
#include "protocol/push/ProtocolNotifyChat.h"

#include "framework/net/MISocketBuffer.h"
#include "model/Chat.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "protocol/ProtocolRead.h"

ProtocolNotifyChat::~ProtocolNotifyChat()
{
    if (m_chat != nullptr) m_chat->release();
}

void ProtocolNotifyChat::onSuccess()
{
    MISocketBuffer* buffer = getReceiveBuffer();
    const bool channel1 = ModelRead::boolean(buffer);
    Chat* chat = Chat::create();
    if (!ModelRead::intact(buffer) || !chat->readFromBuffer(buffer) || !ModelRead::intact(buffer)) {
        // A rejected line is released here because m_chat, which the destructor releases, was
        // never set.
        chat->release();
        if (!buffer->isOverrun()) markMalformed();
        return;
    }
    m_channel1 = channel1;
    m_chat = chat;
    Player* player = ProtocolRead::player(kCode);
    if (channel1) {
        player->setLatestChatChannel1(chat);
    } else {
        player->setLatestChatChannel0(chat);
    }
}
