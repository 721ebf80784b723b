#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class CCArray;

// Request 40102: enters a language channel of the kingdom channel.
class ProtocolSelectChatChannel : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kSelectChatChannel;

    explicit ProtocolSelectChatChannel(int32_t channelId);
    ~ProtocolSelectChatChannel() override;

    void encode() override;
    void onSuccess() override;

    // The channel asked for, then the one the reply entered.
    virtual int32_t getChannelId() const { return m_channelId; }
    virtual void setChannelId(int32_t channelId) { m_channelId = channelId; }
    // Chat lines, owned.
    virtual CCArray* getChats() const { return m_chats; }
    // Retains the new list.
    virtual void setChats(CCArray* chats);

private:
    int32_t m_channelId;
    CCArray* m_chats;
};
