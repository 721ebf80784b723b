/*
 * Offers two actions for a blocked player, each of which sends one contact request through the
 * base class. The base also closes the popup when a request succeeds.
 */
#include "screens/social/BlockOptionPopupLayer.h"

#include "screens/social/ContactPopupLayer.h"

BlockOptionPopupLayer* BlockOptionPopupLayer::create(Player* contact)
{
    auto* popup = new BlockOptionPopupLayer(contact);
    popup->autorelease();
    return popup;
}

bool BlockOptionPopupLayer::show(int argument)
{
    if (!ContactOptionPopupLayer::show(argument)) return false;
    build(0.557f, {{"delete_block", false, 0.401f, menu_selector(BlockOptionPopupLayer::onUnblockClicked)},
                   {"add_contact", true, 0.401f, menu_selector(BlockOptionPopupLayer::onAddFriendClicked)}});
    return true;
}

void BlockOptionPopupLayer::onUnblockClicked(CCObject*)
{
    // The kind names the list the player is taken from, here the blocked one.
    deleteContact(ContactPopupLayer::kBlocked);
}

void BlockOptionPopupLayer::onAddFriendClicked(CCObject*)
{
    addContact(ContactPopupLayer::kFriends);
}
