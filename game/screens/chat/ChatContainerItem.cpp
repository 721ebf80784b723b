#include "screens/chat/ChatContainerItem.h"

#include <string>

#include "core/CCString.h"
#include "data/VIP.h"
#include "data/VIPCache.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScrollView.h"
#include "framework/ui/MISprite.h"
#include "model/Chat.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "screens/chat/ChatContainer.h"
#include "screens/chat/ChatOptionLayer.h"
#include "screens/common/HeroFaceSprite.h"
#include "screens/common/TextOf.h"

namespace {

const ccColor3B kNameColour{242, 192, 112};
const ccColor3B kTextColour{254, 237, 203};
const ccColor3B kWhite{255, 255, 255};
constexpr float kNameY = 0.716f;

}  // namespace

ChatContainerItem::~ChatContainerItem()
{
    if (m_chat != nullptr) m_chat->release();
}

ChatContainerItem* ChatContainerItem::create(Chat* chat, const CCRect& relativeRect, int touchPriority,
                                             ChatContainer* container)
{
    auto* line = new ChatContainerItem();
    line->autorelease();
    coverRelativeRect(line, relativeRect, container);
    line->setTouchPriority(touchPriority);
    container->addChild(line);
    line->initWithChat(chat);
    return line;
}

ChatContainer* ChatContainerItem::container()
{
    return dynamic_cast<ChatContainer*>(getParent());
}

bool ChatContainerItem::initWithChat(Chat* chat)
{
    CCNode::init();
    chat->retain();
    if (m_chat != nullptr) m_chat->release();
    m_chat = chat;
    Player* sender = chat->getSender();
    const CCSize size = getContentSize();
    const float b = imageWidthRatio("frame_face.png", 0.9f, this);
    const float c = imageWidthRatio("bg_text_10.png", 0.36f, this);
    const float v = imageWidthRatio("tag_vip.png", 0.288f, this);
    const float d = imageWidthRatio("bg_text_9.png", 0.468f, this);
    const float f = b + 0.025f;
    const float g = f + d + 0.025f;

    // The sender's portrait, laid out at its own rectangle; it takes no touches, the line does.
    Hero* hero = sender->getHero();
    HeroFaceSprite::create(hero, CCRect(b / 2, 0.5f, b, 0.9f), getTouchPriority(), this, nullptr, nullptr, nullptr);
    MISprite::create("bg_text_10.png", CCRect(f + d / 2 + c / 2, kNameY, c, 0.36f), this, 1);
    MILabelTTF* nameLabel =
        MILabelTTF::create(textOf(sender->getDisplayName()), 0.252f, CCRect(g, kNameY, 0, 0.36f), this, 1, 0, 1);
    nameLabel->setColor(kNameColour);
    nameLabel->setAnchorPoint(CCPoint(0, 0.5f));
    nameLabel->setPositionX(g * size.width);
    VIP* vip = VIPCache::sharedVIPCache()->getVIPForGoldCharged(sender->getGoldCharged());
    if (vip != nullptr) {
        const float nameEnd = g + nameLabel->boundingBox().size.width / size.width;
        MISprite::create("tag_vip.png", CCRect(nameEnd + v / 2, kNameY, v, 0.288f), this, 1);
        MILabelAtlas::setCharMap("char_map_red.png", 34, 52, '0');
        MILabelAtlas* digits = MILabelAtlas::createWithNumber(
            vip->getLevel(), CCRect(nameEnd + v, kNameY, 0, 0.288f), this, 3, 0, 1, 1);
        if (digits != nullptr) digits->setAnchorPoint(CCPoint(0, 0.5f));
    }
    MISprite::create("bg_text_9.png", CCRect(f + d / 2, kNameY, d, 0.468f), this, 1);
    MILabelTTF* level = MILabelTTF::createWithNumber(hero->getLevel(), 0.234f,
                                                     CCRect(f + d / 2, kNameY, 0, 0.36f), this, 3, 1, 1, 1);
    level->setColor(kWhite);

    // The text is shown as it stands: it never passes through a formatter.
    MILabelTTF* text =
        MILabelTTF::create(textOf(chat->getText()), 0.252f, CCRect(0, 0, 1 - g, 0), this, 1, 0, 0);
    text->setColor(kTextColour);
    text->setAnchorPoint(CCPoint(0, 1));
    text->setPosition(CCPoint(g * size.width, 0.462f * size.height));
    const float bottom = 0.462f * size.height - text->boundingBox().size.height;
    if (bottom < 0) {
        // The line grows by the overflow; everything moves up so the text ends at the bottom.
        setContentSize(CCSize(size.width, size.height - bottom));
        offsetNodeChildren(this, 0, -bottom);
    }
    // As thick on a grown line as on any other.
    MISprite::create("line_brown.png", CCRect(0.5f, 0, 1.0f, 0.03f * size.height / getContentSize().height), this, 1);
    MIMenuItemImage* overlay =
        MIMenuItemImage::create("bg_empty.png", "bg_black_transparent.png", CCRect(0.5f, 0.5f, 1.0f, 1.0f),
                                this, this, menu_selector(ChatContainerItem::onTapped));
    MIMenu* menu = addMenuWithItems(this, getTouchPriority(), overlay, nullptr);
    if (ChatContainer* list = container()) menu->setTouchRect(list->getVisibleRect());
    return true;
}

void ChatContainerItem::onTapped(CCObject*)
{
    ChatContainer* list = container();
    auto* view = list != nullptr ? dynamic_cast<MIScrollView*>(list->getParent()) : nullptr;
    if (view != nullptr && view->isTouchMoved()) return;
    if (m_chat->getSender()->getPlayerId() == Player::sharedPlayer()->getPlayerId()) return;
    MIMainLayer::getCurrentMainLayer()->showPopup(ChatOptionLayer::create(m_chat));
}
