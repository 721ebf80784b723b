#pragma once

#include "framework/net/MIProtocolNotify.h"
#include "protocol/MessageIds.h"

class Chat;

// Push 51000: a chat line arrived.
class ProtocolNotifyChat : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = MessageId::kNotifyChat;

    explicit ProtocolNotifyChat(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
    ~ProtocolNotifyChat() override;

    // int32 channel (1 the alliance channel, anything else the kingdom's), then the line, which
    // becomes the player's latest of its channel.
    void onSuccess() override;
    virtual bool isChannel1() const { return m_channel1; }
    // Null until the push was read.
    virtual Chat* getChat() const { return m_chat; }

private:
    bool m_channel1 = false;
    Chat* m_chat = nullptr;
};
