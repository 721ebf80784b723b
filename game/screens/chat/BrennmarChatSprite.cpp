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
    Player* player = Player::sharedPlayer();
    Player* sender = chat != nullptr ? chat->getSender() : nullptr;
    return sender != nullptr && player != nullptr && player->isBlocked(sender->getPlayerId());
}

Chat* lastChatOf(CCArray* chats)
{
    if (chats == nullptr || chats->count() == 0) return nullptr;
    return dynamic_cast<Chat*>(chats->lastObject());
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
    if (parent != nullptr) parent->addChild(sprite);
    return sprite;
}

bool BrennmarChatSprite::init()
{
    if (!CCNode::init()) return false;
    setTag(kTag);
    const CCSize size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return true;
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
    CCString* text = nullptr;
    if (chat != nullptr) {
        setKeptChat(chat, channel);
        text = chat->getDisplayText();
        if (isBlockedSender(chat)) return;
    } else {
        setKeptChat(nullptr, m_keptChannel);
    }
    if (m_strip != nullptr) m_strip->setText(text != nullptr ? text->getCString() : nullptr, channel);
}

void BrennmarChatSprite::showLatestChats(bool kingdomFirst)
{
    Player* player = Player::sharedPlayer();
    if (player == nullptr) return;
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
    MIMainLayer* layer = MIMainLayer::getCurrentMainLayer();
    return layer != nullptr && layer->getChildByTag(BrennmarChatPanel::kTag) != nullptr;
}

bool BrennmarChatSprite::handleNetworkResult(MIProtocol* protocol)
{
    MINode::handleNetworkResult(protocol);
    if (protocol->getResult() != 0) return false;
    switch (protocol->getCode()) {
        case ProtocolSelectChatChannel::kCode:
            if (auto* select = dynamic_cast<ProtocolSelectChatChannel*>(protocol))
                showChat(lastChatOf(select->getChats()), 0);
            break;
        case ProtocolAddContact::kCode: {
            auto* add = dynamic_cast<ProtocolAddContact*>(protocol);
            if (add != nullptr && add->getContactKind() == 0 && isBlockedSender(m_keptChat))
                showChat(nullptr, m_keptChannel);
            break;
        }
        case ProtocolQueryChat::kCode: {
            auto* query = dynamic_cast<ProtocolQueryChat*>(protocol);
            if (query == nullptr) break;
            if (Chat* last = lastChatOf(query->getChats())) showChat(last, query->getChannelKind());
            if (query->isTabSwitch() != 0 || isPanelOpen()) break;
            if (MIMainLayer* layer = MIMainLayer::getCurrentMainLayer()) {
                layer->showPopup(BrennmarChatPanel::create(query->getChats(), query->getChannelId(),
                                                           query->needsChannelChoice()));
            }
            Chat::resetUnreadCount();
            if (m_counter != nullptr) m_counter->setNumber(Chat::getUnreadCount());
            break;
        }
        case ProtocolPlayerChangeNickname::kCode: {
            auto* rename = dynamic_cast<ProtocolPlayerChangeNickname*>(protocol);
            Player* player = Player::sharedPlayer();
            Player* sender = m_keptChat != nullptr ? m_keptChat->getSender() : nullptr;
            if (rename == nullptr || player == nullptr || sender == nullptr ||
                sender->getPlayerId() != player->getPlayerId())
                break;
            sender->setName(rename->getNickname());
            if (m_strip != nullptr)
                m_strip->setText(m_keptChat->getDisplayText()->getCString(), m_keptChannel);
            break;
        }
        case ProtocolLogin::kCode:
            if (auto* login = dynamic_cast<ProtocolLogin*>(protocol);
                login != nullptr && login->isRelogin()) {
                showLatestChats(true);
            }
            break;
        default:
            break;
    }
    return false;
}

bool BrennmarChatSprite::handleNotify(MIProtocol* push)
{
    MINode::handleNotify(push);
    auto* notify = dynamic_cast<ProtocolNotifyChat*>(push);
    if (notify == nullptr || notify->getChat() == nullptr) return false;
    Chat* chat = notify->getChat();
    showChat(chat, notify->isChannel1() ? 1 : 0);
    if (!isPanelOpen() && chat->getSender() != nullptr && !isBlockedSender(chat)) Chat::increaseUnreadCount();
    if (m_counter != nullptr) m_counter->setNumber(Chat::getUnreadCount());
    return false;
}

void BrennmarChatSprite::onChatClicked(CCObject*)
{
    const uint8_t tab = ChatChannelCache::sharedChatChannelCache()->getCurrentTab();
    MI::sharedMI()->sendProtocol(new ProtocolQueryChat(tab, 0), true);
}
