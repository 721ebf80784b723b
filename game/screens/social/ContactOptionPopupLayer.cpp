/*
 * Supplies the panel, contact card, button grid and requests that the contact option popups share.
 * A derived class calls build() from its show() with its own buttons, whose handlers call
 * addContact() or deleteContact(). The popup stays open while the request runs and closes itself
 * in handleNetworkResult().
 */
#include "screens/social/ContactOptionPopupLayer.h"

#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "model/Player.h"
#include "protocol/mail/ProtocolAddContact.h"
#include "protocol/mail/ProtocolDeleteContact.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/social/PlayerSprite.h"
#include "screens/social/SocialLook.h"

ContactOptionPopupLayer::ContactOptionPopupLayer(int tag, Player* contact) : m_contact(contact)
{
    setTag(tag);
    setAnimationStyle(kScalePop);
    for (const char* image : {"bg_popup_2.png", "bg_button_3.png"}) addImageResource(image, false);
}

ContactOptionPopupLayer::~ContactOptionPopupLayer() = default;

void ContactOptionPopupLayer::build(float cardY, std::initializer_list<Button> buttons)
{
    const float w = 0.6f * getAspectScale();
    const float k = imageWidthRatio("bg_button_3.png", 0.096f, this);
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, w, 0.6f), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(w, 0.6f);
    PlayerSprite::create(m_contact, CCRect(0.5f, cardY, 0.8f * w, 0.18f), getTouchPriority(), this);
    // The columns stand either side of the middle with a gap of 0.08 w. With w = 0.5 and k = 0.2
    // the centres are 0.38 and 0.62, so the buttons cover 0.28 to 0.48 and 0.52 to 0.72.
    const float left = 0.5f - 0.04f * w - k / 2;
    const float right = 0.5f + 0.04f * w + k / 2;
    for (const Button& button : buttons) {
        ButtonLabelTTF::create("bg_button_3.png", "bg_button_3.png", getString(button.key),
                               CCRect(button.right ? right : left, button.y, k, 0.096f), getTouchPriority(), this, this,
                               button.action)
            ->setTextColor(SocialLook::kWhite);
    }
}

// The kind is one of ContactPopupLayer's list constants, kBlocked or kFriends, and names the list
// to add to.
void ContactOptionPopupLayer::addContact(uint8_t kind)
{
    ScreenActions::send(new ProtocolAddContact(m_contact, kind));
}

void ContactOptionPopupLayer::deleteContact(uint8_t kind)
{
    ScreenActions::send(new ProtocolDeleteContact(m_contact, kind));
}

// A failed contact request leaves the popup open, so the player can try again or choose another
// button.
bool ContactOptionPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    // Never claimed: the contacts behind drop the row as well.
    if (replyOf<ProtocolContactRequest>(protocol) != nullptr && protocol->getResult() == 0)
        onCloseButtonClicked();
    return false;
}
