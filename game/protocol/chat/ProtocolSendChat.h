#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class CCString;

// Request 40101: one chat line to the channel kind shown now.
class ProtocolSendChat : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kSendChat;

    // The text is retained.
    explicit ProtocolSendChat(CCString* text);
    ~ProtocolSendChat() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    // The stronghold level a 20025 failure asks for; 0 otherwise.
    virtual int32_t getRequiredLevel() const { return m_requiredLevel; }

private:
    CCString* m_text;
    int32_t m_requiredLevel = 0;
};
