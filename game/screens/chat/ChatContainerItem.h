#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

class Chat;
class ChatContainer;

// One line of the chat panel: the sender's face, name, VIP and hero level over the text, which
// makes the line taller when it wraps below it. A tap opens the options for the sender.
class ChatContainerItem : public MINode
{
public:
    ~ChatContainerItem() override;

    // Sized and placed by the rectangle of the container, added to it. Autoreleased.
    static ChatContainerItem* create(Chat* chat, const CCRect& relativeRect, int touchPriority,
                                     ChatContainer* container);

    bool initWithChat(Chat* chat);
    void onTapped(CCObject* sender = nullptr);

    Chat* getChat() { return m_chat; }

private:
    ChatContainer* container();

    Chat* m_chat = nullptr;
};
