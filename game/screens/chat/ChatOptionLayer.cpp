#include "screens/chat/ChatOptionLayer.h"

#include "data/StringResCache.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/Chat.h"
#include "model/Player.h"
#include "protocol/alliance/ProtocolAllianceInvite.h"
#include "protocol/mail/ProtocolAddContact.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

namespace {

constexpr uint8_t kFriend = 1;
constexpr uint8_t kBlocked = 0;

}  // namespace

ChatOptionLayer::~ChatOptionLayer()
{
    if (m_chat != nullptr) m_chat->release();
}

ChatOptionLayer* ChatOptionLayer::create(Chat* chat)
{
    auto* popup = new ChatOptionLayer();
    popup->autorelease();
    popup->setAnimationStyle(kScalePop);
    popup->m_chat = chat;
    if (chat != nullptr) chat->retain();
    for (const char* image : {"bg_popup_2.png", "bg_button_3.png", "button_close.png"})
        popup->addImageResource(image, false);
    return popup;
}

bool ChatOptionLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float p = 0.6f * getAspectScale();
    const float k = imageWidthRatio("bg_button_3.png", 0.096f, this);
    const float left = 0.5f - 0.04f * p - k / 2;
    const float right = left + k + 0.08f * p;
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, p, 0.6f), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(p, 0.6f);
    Player* sender = m_chat != nullptr ? m_chat->getSender() : nullptr;
    ScreenSeams::createPiece(ScreenNames::kPlayerSprite,
                             {CCRect(0.5f, 0.614f, 0.8f * p, 0.18f), this, getTouchPriority()}, 0, sender);
    struct Button
    {
        const char* key;
        float x;
        float y;
        SEL_MenuHandler action;
    };
    for (const Button& button :
         {Button{"add_contact", left, 0.458f, menu_selector(ChatOptionLayer::onAddContactClicked)},
          Button{"block_contact", right, 0.458f, menu_selector(ChatOptionLayer::onBlockContactClicked)},
          Button{"send_mail", left, 0.344f, menu_selector(ChatOptionLayer::onSendMailClicked)},
          Button{"invite_to_join_alliance", right, 0.344f,
                 menu_selector(ChatOptionLayer::onInviteClicked)}}) {
        ButtonLabelTTF* item = ButtonLabelTTF::create(
            "bg_button_3.png", "bg_button_3.png", getString(button.key),
            CCRect(button.x, button.y, k, 0.096f), getTouchPriority(), this, this, button.action);
        item->setTextColor(ccColor3B{255, 255, 255});
    }
    return true;
}

void ChatOptionLayer::onAddContactClicked(CCObject*)
{
    MI::sharedMI()->sendProtocol(new ProtocolAddContact(m_chat->getSender(), kFriend), true);
}

void ChatOptionLayer::onBlockContactClicked(CCObject*)
{
    MI::sharedMI()->sendProtocol(new ProtocolAddContact(m_chat->getSender(), kBlocked), true);
}

void ChatOptionLayer::onSendMailClicked(CCObject*)
{
    // The composer (new mail to the sender) opens in this popup's place and brings it back.
    if (MIPopupLayer* composer =
            ScreenSeams::createPopup(ScreenNames::kMailWritePopupLayer, 0, m_chat->getSender()))
        showChildPopup(composer, 2);
}

void ChatOptionLayer::onInviteClicked(CCObject*)
{
    MI::sharedMI()->sendProtocol(new ProtocolAllianceInvite(m_chat->getSender()), true);
}

bool ChatOptionLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool succeeded = protocol->getResult() == 0;
    if (protocol->getCode() == ProtocolAddContact::kCode) {
        if (succeeded && replyOf<ProtocolAddContact>(protocol) != nullptr) {
            onCloseButtonClicked();
            ToastSprite::showToast(getString("add_success"));
        }
        return false;
    }
    if (protocol->getCode() != ProtocolAllianceInvite::kCode) return false;
    if (succeeded) {
        onCloseButtonClicked();
        ToastSprite::showToast(getString("invitation_sent"));
        return true;
    }
    switch (protocol->getErrorCode()) {
        case ErrorCode::kMissing:
            ToastSprite::showToast(getString("no_longer_in_alliance"));
            break;
        case ErrorCode::kAlreadyDone:
            ToastSprite::showToast(getString("target_already_join_alliance"));
            break;
        case ErrorCode::kLimitReached:
            ToastSprite::showToast(getString("alliance_is_full"));
            break;
        default:
            break;
    }
    return true;
}
