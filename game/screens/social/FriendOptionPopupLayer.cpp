/*
 * Offers three actions for a friend. Deleting and blocking send a contact request through the base
 * class, which closes the popup on success, while writing a mail opens the composer as a child
 * popup.
 */
#include "screens/social/FriendOptionPopupLayer.h"

#include "screens/social/ContactPopupLayer.h"
#include "screens/social/MailWritePopupLayer.h"

FriendOptionPopupLayer* FriendOptionPopupLayer::create(Player* contact)
{
    auto* popup = new FriendOptionPopupLayer(contact);
    popup->autorelease();
    return popup;
}

bool FriendOptionPopupLayer::show(int argument)
{
    if (!ContactOptionPopupLayer::show(argument)) return false;
    // The third button goes back to the left column, one row below the first: 0.344 against 0.458.
    build(0.614f, {{"delete_friend", false, 0.458f, menu_selector(FriendOptionPopupLayer::onDeleteClicked)},
                   {"block_contact", true, 0.458f, menu_selector(FriendOptionPopupLayer::onBlockClicked)},
                   {"send_mail", false, 0.344f, menu_selector(FriendOptionPopupLayer::onSendMailClicked)}});
    return true;
}

void FriendOptionPopupLayer::onDeleteClicked(CCObject*)
{
    deleteContact(ContactPopupLayer::kFriends);
}

void FriendOptionPopupLayer::onBlockClicked(CCObject*)
{
    // Just the one request is sent: nothing here also deletes the player from the friends.
    addContact(ContactPopupLayer::kBlocked);
}

void FriendOptionPopupLayer::onSendMailClicked(CCObject*)
{
    showChildPopup(MailWritePopupLayer::create(MailWritePopupLayer::kNew, getContact(), nullptr, -1), 2);
}
