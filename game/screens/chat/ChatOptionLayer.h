#pragma once

#include "framework/ui/BrennmarPopupLayer.h"

class Chat;

// What the player can do with the sender of a chat line: add as friend, block, write a mail or
// invite into the alliance.
class ChatOptionLayer : public BrennmarPopupLayer
{
public:
    ~ChatOptionLayer() override;

    // Autoreleased.
    static ChatOptionLayer* create(Chat* chat);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    void onAddContactClicked(CCObject* sender = nullptr);
    void onBlockContactClicked(CCObject* sender = nullptr);
    void onSendMailClicked(CCObject* sender = nullptr);
    void onInviteClicked(CCObject* sender = nullptr);

    Chat* getChat() { return m_chat; }

private:
    Chat* m_chat = nullptr;
};
