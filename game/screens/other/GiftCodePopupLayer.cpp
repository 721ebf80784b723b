/*
 * Sends the typed code to the server and shows the rewards when it is accepted. The base class
 * supplies the text entry and calls submit; the answer comes back later through
 * handleNetworkResult.
 */
#include "screens/other/GiftCodePopupLayer.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "protocol/account/ProtocolGiftCode.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/other/RewardPopupLayer.h"

GiftCodePopupLayer* GiftCodePopupLayer::create()
{
    auto* popup = new GiftCodePopupLayer();
    popup->autorelease();
    return popup;
}

void GiftCodePopupLayer::submit(const char* text)
{
    // Only a text without any characters stops here; whether a code is valid is left to the
    // server.
    if (*text == '\0') {
        ScreenActions::toast("gift_code_cannot_be_empty");
        return;
    }
    ScreenActions::send(new ProtocolGiftCode(CCString::create(text)));
}

bool GiftCodePopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (TextEntryPopupLayer::handleNetworkResult(protocol)) return true;
    auto* redeemed = replyOf<ProtocolGiftCode>(protocol);
    // The settings popup below tells the failures.
    if (redeemed == nullptr || redeemed->getResult() != 0) return false;
    showChildPopup(RewardPopupLayer::create(getString("get_reward"), RewardPopupLayer::kNoResultTag,
                                            redeemed->getRewards()),
                   0);
    // Not marked as handled even on success, so the reply also goes on to the popup below.
    return false;
}
