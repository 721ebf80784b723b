/*
 * Declares the option popup for a blocked player, a thin layer over ContactOptionPopupLayer that
 * adds its own buttons and their handlers.
 */
#pragma once

#include "screens/common/ScreenTags.h"
#include "screens/social/ContactOptionPopupLayer.h"

// A blocked player: unblock him, or make him a friend.
class BlockOptionPopupLayer : public ContactOptionPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kBlockOptionPopup;

    // Autoreleased.
    static BlockOptionPopupLayer* create(Player* contact);

    bool show(int argument) override;

    // Neither handler reads its sender, so both can be called directly without one.
    void onUnblockClicked(CCObject* sender = nullptr);
    void onAddFriendClicked(CCObject* sender = nullptr);

private:
    explicit BlockOptionPopupLayer(Player* contact) : ContactOptionPopupLayer(kTag, contact) {}
};
