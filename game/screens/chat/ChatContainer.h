#pragma once

#include <cstdint>

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

class CCArray;
class Chat;

// The list of chat lines inside the panel's scroll view: the first line at the top, each line as
// tall as its text needs. Lines appended one by one keep the list at the newest twelve.
class ChatContainer : public MINode
{
public:
    static constexpr unsigned int kMaxAppendedLines = 12;

    ChatContainer();
    ~ChatContainer() override;

    // Sized by the rectangle of the parent but not added: it becomes a scroll view's container.
    // Touches on the lines count only inside the visible rectangle (world coordinates).
    // Autoreleased.
    static ChatContainer* create(CCArray* chats, const CCRect& relativeRect, const CCRect& visibleRect,
                                 int touchPriority, CCNode* parent);

    void setChats(CCArray* chats);
    // A malformed line is left out.
    void addChat(Chat* chat);
    void removeChatsOfPlayer(int64_t playerId);
    void rebuild();

    const CCRect& getVisibleRect() const { return m_visibleRect; }
    void setVisibleRect(const CCRect& rect) { m_visibleRect = rect; }
    CCArray* getChats() { return m_chats; }
    // The lines on screen (ChatContainerItem), first at the top.
    CCArray* getLines() { return m_lines; }

private:
    // The scroll view around the container learns its new content and sees touches before the
    // line buttons just made.
    void renewScrollView();

    CCArray* m_chats = nullptr;
    float m_lineHeight = 0;
    CCArray* m_lines = nullptr;
    CCRect m_visibleRect;
};
