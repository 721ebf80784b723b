#include "screens/chat/BrennmarChatSprite.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/chat/ChatChannelCache.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/CircleNumSprite.h"
#include "framework/ui/MIMenuItemImage.h"
#include "model/Chat.h"
#include "model/Player.h"
#include "protocol/account/ProtocolLogin.h"
#include "protocol/account/ProtocolPlayerChangeNickname.h"
#include "protocol/chat/ProtocolQueryChat.h"
#include "protocol/chat/ProtocolSelectChatChannel.h"
#include "protocol/mail/ProtocolAddContact.h"
#include "protocol/push/ProtocolNotifyChat.h"
#include "screens/chat/BrennmarChatBgSprite.h"
#include "screens/chat/BrennmarChatPanel.h"
#include "screens/main/HudImages.h"

namespace {

bool isBlockedSender(Chat* chat)
{
    Player* sender = chat != nullptr ? chat->getSender() : nullptr;
    return sender != nullptr && Player::sharedPlayer()->isBlocked(sender->getPlayerId());
}

Chat* lastChatOf(CCArray* chats)
{
    return chats->count() == 0 ? nullptr : static_cast<Chat*>(chats->lastObject());
}

}  // namespace

BrennmarChatSprite::~BrennmarChatSprite()
{
    if (m_keptChat != nullptr) m_keptChat->release();
    if (m_strip != nullptr) m_strip->release();
    if (m_counter != nullptr) m_counter->release();
}

BrennmarChatSprite* BrennmarChatSprite::create(const CCRect& relativeRect, CCNode* parent)
{
    auto* sprite = new BrennmarChatSprite();
    sprite->autorelease();
    coverRelativeRect(sprite, relativeRect, parent);
    sprite->init();
    parent->addChild(sprite);
    return sprite;
}

bool BrennmarChatSprite::init()
{
    if (!CCNode::init()) return false;
    setTag(kTag);
    loadHudImages({"button_chat.png", "bg_red_circle.png"});
    const float b = imageWidthRatio("button_chat.png", 1.1f, this);
    const float c = imageWidthRatio("bg_red_circle.png", 0.792f, this);
    // The strip starts a little under the button.
    m_strip = BrennmarChatBgSprite::create(CCRect(b + (1 - b) / 2 - 0.03f, 0.5f, 1 - b, 1.0f), this);
    m_strip->retain();
    MIMenuItemImage* button = MIMenuItemImage::create("button_chat.png", "button_chat.png", CCRect(b / 2, 0.5f, b, 1.1f),
                                                      this, this, menu_selector(BrennmarChatSprite::onChatClicked));
    addMenuWithItems(this, 0, button, nullptr);
    m_counter = CircleNumSprite::create(Chat::getUnreadCount(), CCRect(0.3f * c, 0.7624f, c, 0.792f), this);
    m_counter->retain();
    return true;
}

void BrennmarChatSprite::setKeptChat(Chat* chat, int channel)
{
    if (chat != nullptr) chat->retain();
    if (m_keptChat != nullptr) m_keptChat->release();
    m_keptChat = chat;
    m_keptChannel = channel;
}

void BrennmarChatSprite::showChat(Chat* chat, int channel)
{
    const char* text = nullptr;
    if (chat != nullptr) {
        setKeptChat(chat, channel);
        text = chat->getDisplayText()->getCString();
        if (isBlockedSender(chat)) return;
    } else {
        setKeptChat(nullptr, m_keptChannel);
    }
    m_strip->setText(text, channel);
}

void BrennmarChatSprite::showLatestChats(bool kingdomFirst)
{
    Player* player = Player::sharedPlayer();
    Chat* kingdom = player->getLatestChatChannel0();
    Chat* alliance = player->getLatestChatChannel1();
    if (kingdomFirst && kingdom != nullptr) showChat(kingdom, 0);
    if (alliance != nullptr) showChat(alliance, 1);
    if (!kingdomFirst && kingdom != nullptr) showChat(kingdom, 0);
}

void BrennmarChatSprite::showPlayerLatestChats()
{
    showLatestChats(false);
}

bool BrennmarChatSprite::isPanelOpen()
{
    return MIMainLayer::getCurrentMainLayer()->getChildByTag(BrennmarChatPanel::kTag) != nullptr;
}

bool BrennmarChatSprite::handleNetworkResult(MIProtocol* protocol)
{
    MINode::handleNetworkResult(protocol);
    if (protocol->getResult() != 0) return false;
    switch (protocol->getCode()) {
        case ProtocolSelectChatChannel::kCode:
            showChat(lastChatOf(static_cast<ProtocolSelectChatChannel*>(protocol)->getChats()), 0);
            break;
        case ProtocolAddContact::kCode: {
            auto* add = static_cast<ProtocolAddContact*>(protocol);
            if (add->getContactKind() == 0 && isBlockedSender(m_keptChat))
                showChat(nullptr, m_keptChannel);
            break;
        }
        case ProtocolQueryChat::kCode: {
            auto* query = static_cast<ProtocolQueryChat*>(protocol);
            if (Chat* last = lastChatOf(query->getChats())) showChat(last, query->getChannelKind());
            if (query->isTabSwitch() != 0) break;
            MIMainLayer::getCurrentMainLayer()->showPopup(
                BrennmarChatPanel::create(query->getChats(), query->getChannelId(), query->needsChannelChoice()));
            Chat::resetUnreadCount();
            m_counter->setNumber(Chat::getUnreadCount());
            break;
        }
        case ProtocolPlayerChangeNickname::kCode: {
            auto* rename = static_cast<ProtocolPlayerChangeNickname*>(protocol);
            Player* sender = m_keptChat != nullptr ? m_keptChat->getSender() : nullptr;
            if (sender == nullptr || sender->getPlayerId() != Player::sharedPlayer()->getPlayerId()) break;
            sender->setName(rename->getNickname());
            m_strip->setText(m_keptChat->getDisplayText()->getCString(), m_keptChannel);
            break;
        }
        case ProtocolLogin::kCode:
            if (static_cast<ProtocolLogin*>(protocol)->isRelogin()) showLatestChats(true);
            break;
        default:
            break;
    }
    return false;
}

bool BrennmarChatSprite::handleNotify(MIProtocol* push)
{
    MINode::handleNotify(push);
    if (push->getCode() != ProtocolNotifyChat::kCode) return false;
    auto* notify = static_cast<ProtocolNotifyChat*>(push);
    // A push cut short by the server decodes to no message.
    Chat* chat = notify->getChat();
    if (chat == nullptr) return false;
    showChat(chat, notify->isChannel1() ? 1 : 0);
    if (!isPanelOpen() && chat->getSender() != nullptr && !isBlockedSender(chat)) Chat::increaseUnreadCount();
    m_counter->setNumber(Chat::getUnreadCount());
    return false;
}

void BrennmarChatSprite::onChatClicked(CCObject*)
{
    const uint8_t tab = ChatChannelCache::sharedChatChannelCache()->getCurrentTab();
    MI::sharedMI()->sendProtocol(new ProtocolQueryChat(tab, 0), true);
}
