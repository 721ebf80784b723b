#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/ScreenTags.h"

class ButtonLabelTTF;
class CCArray;
class ChatContainer;
class MIEditBox;
class MIRadioGroup;
class MIScrollView;

// The chat screen: the lines of one tab (kingdom or alliance), newest at the bottom, an input bar
// to write and send, the kingdom's language channel and the tab switch. It slides in from the left
// over three quarters of the screen.
class BrennmarChatPanel : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kChatPanel;

    BrennmarChatPanel();
    ~BrennmarChatPanel() override;

    // The lines, language channel and whether the player must still choose one, as the chat
    // query answered. Autoreleased.
    static BrennmarChatPanel* create(CCArray* chats, int32_t channelId, bool channelChoiceNeeded);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleNotify(MIProtocol* push) override;
    void showLayerFeatureTip() override;

    void onKingdomTabClicked(CCObject* sender = nullptr);
    void onAllianceTabClicked(CCObject* sender = nullptr);
    void onLanguageClicked(CCObject* sender = nullptr);
    void onSendClicked(CCObject* sender = nullptr);
    void onFoldClicked(CCObject* sender = nullptr);
    void setLanguageChannel(int32_t channelId, CCArray* chats);

    ButtonLabelTTF* getLanguageButton() { return m_languageButton; }
    MIRadioGroup* getTabGroup() { return m_tabGroup; }
    MIScrollView* getScrollView() { return m_scrollView; }
    ChatContainer* getChatContainer() { return m_chatContainer; }
    MIEditBox* getEditBox() { return m_editBox; }
    bool isChannelChoiceNeeded() const { return m_channelChoiceNeeded; }

private:
    void sendTabQuery(uint8_t tab, CCObject* tabNode);

    ButtonLabelTTF* m_languageButton = nullptr;
    MIRadioGroup* m_tabGroup = nullptr;
    MIScrollView* m_scrollView = nullptr;
    ChatContainer* m_chatContainer = nullptr;
    MIEditBox* m_editBox = nullptr;
    CCArray* m_chats = nullptr;
    int32_t m_channelId = 0;
    bool m_channelChoiceNeeded = false;
};
