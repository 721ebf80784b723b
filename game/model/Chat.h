#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCString;
class MISocketBuffer;
class Player;

// One chat message with its sender's summary.
class Chat : public CCObject
{
public:
    Chat() = default;
    ~Chat() override;
    // A new message (reference count 1, owned by the caller).
    static Chat* create();

    virtual Player* getSender() const { return m_sender; }
    virtual CCString* getText() const { return m_text; }

    // A contact summary (the sender), then the string text. False when cut short.
    bool readFromBuffer(MISocketBuffer* buffer);
    // "%s:%s" of the sender's name and the text.
    CCString* getDisplayText() const;

    // The process-wide count of unread messages.
    static int32_t getUnreadCount();
    static void increaseUnreadCount();
    static void resetUnreadCount();

private:
    Player* m_sender = nullptr;
    CCString* m_text = nullptr;
};
