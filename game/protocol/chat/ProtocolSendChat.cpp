/*
 * Sends one chat line with the current tab; success stamps the player's last chat time, while a
 * 20025 failure yields a required level.
 */
#include "protocol/chat/ProtocolSendChat.h"

#include "core/CCString.h"
#include "data/chat/ChatChannelCache.h"
#include "framework/MIUtils.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "protocol/ProtocolFields.h"

ProtocolSendChat::ProtocolSendChat(CCString* text) : m_text(text)
{
    setCode(kCode);
    if (m_text != nullptr) m_text->retain();
}

ProtocolSendChat::~ProtocolSendChat()
{
    if (m_text != nullptr) m_text->release();
}

void ProtocolSendChat::encode()
{
    MIProtocolResponse::encode();
    MISocketBuffer* buffer = getSendBuffer();
    // The tab is read when the request is encoded, not when it is built, so a tab change in
    // between redirects the line.
    buffer->writeInt32(ChatChannelCache::sharedChatChannelCache()->getCurrentTab());
    ProtocolFields::writeString(buffer, m_text);
}

void ProtocolSendChat::onSuccess()
{
    // The chat panel's cooldown counts from here.
    Player::sharedPlayer()->setLastChatTime(currentTimeMillis());
}

void ProtocolSendChat::onFailure()
{
    // Other errors leave the required level at 0.
    if (getErrorCode() != 20025) return;
    const int32_t level = getReceiveBuffer()->readInt32();
    if (getReceiveBuffer()->isOverrun()) return;
    m_requiredLevel = level;
}
