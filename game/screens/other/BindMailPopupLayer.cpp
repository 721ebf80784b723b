/*
 * Shows a form with three input rows, checks the input locally and sends it to the server for
 * binding. show() builds the fields and keeps them in retained members, from which onOkClicked
 * reads the text. AccountForms::bindRefusal screens the input first, so a request goes out only
 * when it finds no fault. The form stays open while the request is on its way; handleNetworkResult
 * closes it on success and otherwise shows a toast for the errors it knows.
 */
#include "screens/other/BindMailPopupLayer.h"

#include <algorithm>
#include <string>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/ToastSprite.h"
#include "protocol/account/ProtocolBindEmail.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/other/AccountForms.h"
#include "screens/other/RewardPopupLayer.h"
#include "screens/other/TextEntryPopupLayer.h"

namespace {

// Used both to measure the captions and to draw them; with two different sizes the measured column
// would not fit the text.
constexpr float kBindLabelFont = 0.0375f;

}  // namespace

BindMailPopupLayer::BindMailPopupLayer()
{
    setAnimationStyle(kScalePop);
}

BindMailPopupLayer::~BindMailPopupLayer() = default;

BindMailPopupLayer* BindMailPopupLayer::create()
{
    auto* popup = new BindMailPopupLayer();
    // The caller receives no reference of its own and must show or retain the popup before the
    // autorelease pool is drained.
    popup->autorelease();
    return popup;
}

bool BindMailPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float w = 0.5f * getAspectScale();
    const float m = 0.03f * w;
    // The caption column is as wide as the widest of the three texts, so it adapts to the language
    // and the boxes start at the same x.
    float l = 0;
    for (const char* key : {"email", "password", "confirm"})
        l = std::max(l, textWidthRatio(getString(key), kBindLabelFont, 0.075f, this));
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, w, 0.5f), CCRect(6, 6, 16, 19), this, 1);

    GameData* data = GameData::sharedGameData();
    const int userMax = data->getUsernameLengthMax();
    const int passwordMax = data->getPasswordLengthMax();
    // Caption column and box fill the panel between its margins. With w = 0.8, m is 0.024; for l =
    // 0.2 the captions are centred at 0.224, the boxes start at 0.324 and are 0.552 wide, ending
    // at 0.876, which is the panel's edge at 0.9 less the margin.
    const float labelX = 0.5f - w / 2 + m + l / 2;
    const float boxLeft = labelX + l / 2;
    const float boxWidth = 0.5f + w / 2 - m - boxLeft;
    // Each row points at the member that is to keep its box, so the loop below can fill all three
    // fields.
    const struct
    {
        const char* key;
        float y;
        int maxLength;
        bool hidden;
        Retained<MIEditBox>* box;
    } rows[] = {{"email", 0.666875f, userMax, false, &m_email},
                {"password", 0.559937f, passwordMax, true, &m_password},
                {"confirm", 0.453f, passwordMax, true, &m_confirmation}};
    for (const auto& row : rows) {
        MILabelTTF::create(getString(row.key), kBindLabelFont, CCRect(labelX, row.y, l, 0.075f), this, 1, 2, 1);
        MIEditBox* box = MIEditBox::create(CCRect(boxLeft + boxWidth / 2, row.y, boxWidth, 0.08625f), getTouchPriority(),
                                           this, "bg_text_8.png", CCRect(15, 15, 65, 18), 1);
        // Only the upper limit is enforced while typing; the minimum is checked when OK is tapped.
        box->setMaxLength(row.maxLength);
        if (row.hidden) box->setInputFlag(kEditBoxInputFlagPassword);
        *row.box = box;
    }

    TextEntryPopupLayer::addOkAndBack(this, 0.339594f, 0.099188f, w, menu_selector(BindMailPopupLayer::onOkClicked),
                                      menu_selector(BindMailPopupLayer::onBackClicked));
    return true;
}

void BindMailPopupLayer::onOkClicked(CCObject*)
{
    GameData* data = GameData::sharedGameData();
    // A tap that arrives while the popup is already closing must not send a second request.
    if (isClosing()) return;
    const char* email = m_email->getText();
    const char* password = m_password->getText();
    const std::string refusal = AccountForms::bindRefusal(email, password, m_confirmation->getText(), *data);
    if (!refusal.empty()) {
        ToastSprite::showToast(refusal.c_str());
        return;
    }
    ScreenActions::send(new ProtocolBindEmail(CCString::create(email), CCString::create(password)));
}

void BindMailPopupLayer::onBackClicked(CCObject*)
{
    onCloseButton();
}

bool BindMailPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    auto* bind = replyOf<ProtocolBindEmail>(protocol);
    if (bind == nullptr) return false;
    if (bind->getResult() == 0) {
        CCArray* rewards = bind->getRewards();
        // The reward popup goes to the main layer and not under this one, which closes right
        // after. An empty reward list opens nothing.
        if (rewards->count() > 0)
            MIMainLayer::getCurrentMainLayer()->showPopup(RewardPopupLayer::create(getString("get_reward"), RewardPopupLayer::kNoResultTag, rewards));
        onCloseButton();
    } else if (bind->getErrorCode() == ErrorCode::kAlreadyUnderway) {
        ScreenActions::toast("username_exist");
    } else if (bind->getErrorCode() == ErrorCode::kLimitReached) {
        // The server can refuse the length although the local check passed; the toast names the
        // limits this client holds.
        GameData* data = GameData::sharedGameData();
        AccountForms::toastLengthError("input_id_length_error", data->getUsernameLengthMin(),
                                       data->getUsernameLengthMax());
    }
    // The option and settings popups refresh on it too.
    return false;
}
