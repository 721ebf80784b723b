#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/ScreenTags.h"

class BrennmarChatBgSprite;
class Chat;
class CircleNumSprite;

// The chat line of the HUDs: a chat button with the unread counter and the strip with the latest
// kingdom and alliance lines. The button asks for the lines of the current tab; the reply opens
// the chat panel.
class BrennmarChatSprite : public MINode
{
public:
    static constexpr int kTag = ScreenTag::kChatStrip;

    ~BrennmarChatSprite() override;

    // Covers the rectangle of the parent and is added to it. Autoreleased.
    static BrennmarChatSprite* create(const CCRect& relativeRect, CCNode* parent);

    bool init() override;
    // The chat (null clears the channel) becomes the one kept; a blocked sender's line is kept
    // but not shown.
    void showChat(Chat* chat, int channel);
    // What the HUDs show first: the player's latest alliance line, then the latest kingdom line.
    void showPlayerLatestChats();
    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleNotify(MIProtocol* push) override;
    void onChatClicked(CCObject* sender = nullptr);

    BrennmarChatBgSprite* getStrip() { return m_strip; }
    CircleNumSprite* getCounter() { return m_counter; }
    Chat* getKeptChat() { return m_keptChat; }
    int getKeptChannel() const { return m_keptChannel; }

private:
    void setKeptChat(Chat* chat, int channel);
    void showLatestChats(bool kingdomFirst);
    static bool isPanelOpen();

    BrennmarChatBgSprite* m_strip = nullptr;
    CircleNumSprite* m_counter = nullptr;
    Chat* m_keptChat = nullptr;
    int m_keptChannel = 0;
};
