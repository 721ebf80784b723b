#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class CCArray;
class CCNode;

// Request 40103: the recent lines of a channel kind (0 kingdom, 1 alliance).
class ProtocolQueryChat : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kQueryChat;

    // tabSwitch: 0 when the chat strip opens the panel, 1 when a tab of the open panel asks.
    ProtocolQueryChat(uint8_t channelKind, uint8_t tabSwitch);
    ~ProtocolQueryChat() override;

    void encode() override;
    void onSuccess() override;

    virtual uint8_t isTabSwitch() const { return m_tabSwitch; }
    virtual void setTabSwitch(uint8_t tabSwitch) { m_tabSwitch = tabSwitch; }
    virtual uint8_t getChannelKind() const { return m_channelKind; }
    // Whether the player has no language channel yet.
    virtual bool needsChannelChoice() const { return m_needsChannelChoice; }
    virtual void setNeedsChannelChoice(bool needs) { m_needsChannelChoice = needs; }
    virtual int32_t getChannelId() const { return m_channelId; }
    virtual void setChannelId(int32_t channelId) { m_channelId = channelId; }
    // Chat lines without those of blocked senders, owned.
    virtual CCArray* getChats() const { return m_chats; }
    // The pressed tab of a tab switch; not retained, never sent.
    virtual CCNode* getTabNode() const { return m_tabNode; }
    virtual void setTabNode(CCNode* node) { m_tabNode = node; }

private:
    uint8_t m_tabSwitch;
    uint8_t m_channelKind;
    bool m_needsChannelChoice = false;
    int32_t m_channelId = 0;
    CCArray* m_chats;
    CCNode* m_tabNode = nullptr;
};
