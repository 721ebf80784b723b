/*
 * Reads a chat message from a socket buffer, formats it for display, and keeps an unread counter
 * that belongs to no single message.
 */
#include "model/Chat.h"

#include "core/CCString.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"

namespace {

int32_t s_unreadCount = 0;

// Lets a missing name or text print as nothing: without a sender, "hello" becomes ":hello".
const char* textOf(CCString* text)
{
    return text != nullptr ? text->getCString() : "";
}

}  // namespace

Chat::~Chat()
{
    if (m_sender != nullptr) m_sender->release();
    if (m_text != nullptr) m_text->release();
}

Chat* Chat::create()
{
    return new Chat();
}

bool Chat::readFromBuffer(MISocketBuffer* buffer)
{
    Player* sender = Player::createContactSummary(buffer);
    if (sender == nullptr) return false;
    if (m_sender != nullptr) m_sender->release();
    // Takes over the reference that came with the new summary, hence no retain. A false result
    // further down leaves this new sender in place.
    m_sender = sender;
    ModelRead::string(buffer, m_text);
    return ModelRead::intact(buffer);
}

CCString* Chat::getDisplayText() const
{
    return safeFormatString("%s:%s", textOf(m_sender != nullptr ? m_sender->getName() : nullptr), textOf(m_text));
}

int32_t Chat::getUnreadCount()
{
    return s_unreadCount;
}

void Chat::increaseUnreadCount()
{
    // A counter for a badge: it stops at the top instead of wrapping.
    if (s_unreadCount < INT32_MAX) ++s_unreadCount;
}

void Chat::resetUnreadCount()
{
    s_unreadCount = 0;
}
