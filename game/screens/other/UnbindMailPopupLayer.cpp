/*
 * Sends the typed password in a request to remove the e-mail binding. A password that is too short
 * gets a toast and no request. The reply closes the form on success and gives a toast for two of
 * the errors; after another error the form just stays open.
 */
#include "screens/other/UnbindMailPopupLayer.h"

#include "core/CCString.h"
#include "data/GameData.h"
#include "framework/MIUtils.h"
#include "protocol/account/ProtocolUnbindEmail.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/other/AccountForms.h"

UnbindMailPopupLayer* UnbindMailPopupLayer::create()
{
    auto* popup = new UnbindMailPopupLayer();
    popup->autorelease();
    return popup;
}

void UnbindMailPopupLayer::submit(const char* text)
{
    GameData* data = GameData::sharedGameData();
    // Only the minimum is tested, and a text of exactly that length passes. The maximum was given
    // to the field in show, as this form uses kApplied.
    if (utf8Length(text) < data->getPasswordLengthMin()) {
        AccountForms::toastLengthError("input_password_length_error", data->getPasswordLengthMin(),
                                       data->getPasswordLengthMax());
        return;
    }
    ScreenActions::send(new ProtocolUnbindEmail(CCString::create(text)));
}

bool UnbindMailPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (TextEntryPopupLayer::handleNetworkResult(protocol)) return true;
    auto* unbind = replyOf<ProtocolUnbindEmail>(protocol);
    if (unbind == nullptr) return false;
    if (unbind->getResult() == 0) {
        onCloseButton();
    } else if (unbind->getErrorCode() == ErrorCode::kAlreadyUnderway) {
        ScreenActions::toast("cannot_unbind_email");
    } else if (unbind->getErrorCode() == ErrorCode::kWrongPassword) {
        ScreenActions::toast("wrong_password");
    }
    // The option and settings popups refresh on it too.
    return false;
}
