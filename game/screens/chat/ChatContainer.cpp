#include "screens/chat/ChatContainer.h"

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/CCTouchDispatcher.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIScrollView.h"
#include "model/Chat.h"
#include "model/Player.h"
#include "screens/chat/ChatContainerItem.h"

ChatContainer::ChatContainer()
{
    m_lines = new CCArray();
    m_lines->init();
}

ChatContainer::~ChatContainer()
{
    if (m_chats != nullptr) m_chats->release();
    m_lines->release();
}

ChatContainer* ChatContainer::create(CCArray* chats, const CCRect& relativeRect, const CCRect& visibleRect,
                                     int touchPriority, CCNode* parent)
{
    auto* container = new ChatContainer();
    container->autorelease();
    container->init();
    container->setContentSize(relativeRectFromRect(relativeRect, parent).size);
    container->setTouchPriority(touchPriority);
    container->setVisibleRect(visibleRect);
    container->setChats(chats);
    return container;
}

void ChatContainer::setChats(CCArray* chats)
{
    auto* list = new CCArray();
    list->init();
    for (unsigned int i = 0; i < chats->count(); ++i) {
        if (auto* chat = dynamic_cast<Chat*>(chats->objectAtIndex(i))) list->addObject(chat);
    }
    if (m_chats != nullptr) m_chats->release();
    m_chats = list;
    rebuild();
    renewScrollView();
}

void ChatContainer::addChat(Chat* chat)
{
    m_chats->addObject(chat);
    while (m_chats->count() > kMaxAppendedLines) m_chats->removeObjectAtIndex(0);
    rebuild();
    renewScrollView();
}

void ChatContainer::removeChatsOfPlayer(int64_t playerId)
{
    auto* kept = new CCArray();
    kept->init();
    for (unsigned int i = 0; i < m_chats->count(); ++i) {
        auto* chat = static_cast<Chat*>(m_chats->objectAtIndex(i));
        if (chat->getSender()->getPlayerId() != playerId) kept->addObject(chat);
    }
    setChats(kept);
    kept->release();
}

void ChatContainer::rebuild()
{
    for (unsigned int i = 0; i < m_lines->count(); ++i)
        static_cast<CCNode*>(m_lines->objectAtIndex(i))->removeFromParentAndCleanup(true);
    m_lines->removeAllObjects();
    const CCSize size = getContentSize();
    if (m_lineHeight <= 0) m_lineHeight = 0.2f * size.height;
    const float h = m_lineHeight / size.height;
    float top = size.height;
    for (unsigned int i = 0; i < m_chats->count(); ++i) {
        auto* chat = static_cast<Chat*>(m_chats->objectAtIndex(i));
        ChatContainerItem* line =
            ChatContainerItem::create(chat, CCRect(0.5f, 0, 1.0f, h), getTouchPriority(), this);
        const float height = line->getContentSize().height;
        line->setPositionY(top - height / 2);
        top -= height;
        m_lines->addObject(line);
    }
    if (top < 0) {
        // Grow downwards, keeping the first line at the top.
        setContentSize(CCSize(size.width, size.height - top));
        offsetNodeChildren(this, 0, -top);
    }
}

void ChatContainer::renewScrollView()
{
    auto* view = dynamic_cast<MIScrollView*>(getParent());
    if (view == nullptr) return;
    view->updateInset();
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    dispatcher->removeDelegate(view);
    dispatcher->addTargetedDelegate(view, view->getTouchPriority(), false);
}
