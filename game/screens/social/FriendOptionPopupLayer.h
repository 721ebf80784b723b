#pragma once

#include "screens/common/ScreenTags.h"
#include "screens/social/ContactOptionPopupLayer.h"

// A friend: remove the friend, block the player, or write a mail to him.
class FriendOptionPopupLayer : public ContactOptionPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kFriendOptionPopup;

    // Autoreleased.
    static FriendOptionPopupLayer* create(Player* contact);

    bool show(int argument) override;

    void onDeleteClicked(CCObject* sender = nullptr);
    void onBlockClicked(CCObject* sender = nullptr);
    void onSendMailClicked(CCObject* sender = nullptr);

private:
    explicit FriendOptionPopupLayer(Player* contact) : ContactOptionPopupLayer(kTag, contact) {}
};
