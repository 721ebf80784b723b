#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class ChatChannel;

// The chat rooms ("chat_channels.xml") and the chat tab the player has open.
class ChatChannelCache : public CCObject, public MICanLoad
{
public:
    static ChatChannelCache* sharedChatChannelCache();
    static void purgeSharedChatChannelCache();

    // 0, logged as "chat_channel failed to init", when the file is missing or not XML (the
    // channels stay) or a channel lacks an attribute (the channels before it stay).
    int load() override;
    void unload() override;
    // In file order; empty from the start, null after unload.
    virtual CCArray* getChannels() { return m_channels; }
    // 0 or 1; kept across loads.
    virtual uint8_t getCurrentTab() { return m_currentTab; }
    virtual void setCurrentTab(uint8_t tab) { m_currentTab = tab; }

    // The first channel of that id, or null.
    ChatChannel* getChatChannel(int32_t id);

protected:
    ChatChannelCache();
    ~ChatChannelCache() override;

private:
    CCArray* m_channels;
    uint8_t m_currentTab = 0;
};
