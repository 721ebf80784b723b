/*
 * Builds the settings popup and carries out its buttons. show() creates every control once, with
 * some pairs placed on the same spot, and updateByData() then shows one of each pair according to
 * the kind of login. Handlers either act at once, through the Profile, a platform call or a child
 * popup, or send a request whose reply arrives later in handleNetworkResult(). The two audio
 * toggles share one convention with their handlers: index 0 is off, which the Profile stores as
 * mute.
 */
#include "screens/other/SettingsPopupLayer.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/ServerInfo.h"
#include "data/StringResCache.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/PlatformBridge.h"
#include "framework/PlatformParam.h"
#include "framework/PlatformParamCache.h"
#include "framework/Profile.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemToggle.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/TextPopupLayer.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "protocol/account/ProtocolBindEmail.h"
#include "protocol/account/ProtocolGiftCode.h"
#include "protocol/account/ProtocolQueryNotifySettings.h"
#include "protocol/account/ProtocolUnbindEmail.h"
#include "protocol/items/ProtocolRestorePurchase.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/TextOf.h"
#include "screens/other/BindOptionPopupLayer.h"
#include "screens/other/GiftCodePopupLayer.h"
#include "screens/other/PushConfigPopupLayer.h"
#include "screens/other/RewardPopupLayer.h"

namespace {

const ccColor3B kSettingsGold{255, 204, 17};
constexpr float kRowFont = 0.0432f;

PlatformParam* currentPlatformParam()
{
    return PlatformParamCache::sharedCache()->getCurrentParam();
}

bool isOwnAccount()
{
    return Profile::sharedProfile()->isOwnAccountLogin();
}

}  // namespace

SettingsPopupLayer::SettingsPopupLayer()
{
    setTag(kTag);
    setAnimationStyle(kScalePop);
}

SettingsPopupLayer::~SettingsPopupLayer() = default;

SettingsPopupLayer* SettingsPopupLayer::create()
{
    auto* popup = new SettingsPopupLayer();
    popup->autorelease();
    return popup;
}

// Creates one audio switch and returns it so the caller can keep it. The off image is passed first
// and the on image second, which makes index 0 off and index 1 on; onMusicToggled() and
// onSoundToggled() depend on that order.
MIMenuItemToggle* SettingsPopupLayer::addToggle(float x, float width, bool on, SEL_MenuHandler action)
{
    MIMenuItemToggle* toggle = MIMenuItemToggle::create(CCRect(x, 0.312913f, width, 0.072f), this, this, action,
                                                        "button_off.png", "button_on.png", nullptr);
    toggle->setSelectedIndex(on ? 1 : 0);
    MIMenu* menu = MIMenu::createWithItems(getTouchPriority(), toggle, nullptr);
    // The toggle's rectangle is worked out against this layer, so its menu has to sit at the
    // origin; any other position would shift the toggle.
    menu->setPosition(CCPointZero);
    addChild(menu, 1);
    return toggle;
}

// Creates all controls from fractions of the layer, top row to bottom row, and finishes with
// updateByData(). Nothing is built when the base class refuses to show.
bool SettingsPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    // Here p is the panel's width and b a button's width. Two button columns stand 0.2 p apart,
    // and the remaining width is split evenly into the side margins. With p = 0.8 and b = 0.2 the
    // margin is 0.12, so xL = 0.1 + 0.12 + 0.1 = 0.32 and xR = 0.32 + 0.2 + 0.16 = 0.68, mirrored
    // about the middle.
    const float p = 0.75f * getAspectScale();
    const float b = imageWidthRatio("bg_button_3.png", 0.0945f, this);
    const float xL = 0.5f - p / 2 + (p - 2 * b - 0.2f * p) / 2 + b / 2;
    const float xR = xL + b + 0.2f * p;
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, p, 0.9f), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(p, 0.9f);
    MISprite::create("title_text_bg_1.png",
                     CCRect(0.5f, 0.8735f, imageWidthRatio("title_text_bg_1.png", 0.072f, this), 0.072f), this, 1);
    MILabelTTF::create(getString("settings"), 0.036f, CCRect(0.5f, 0.8735f, p, 0.072f), this, 1, 1, 1)
        ->setColor(kSettingsGold);

    // Buttons of this popup share size, image and white text, so a caller gives just the text key,
    // the centre and the handler. The touch priority is this popup's own.
    const auto button = [&](const char* key, float x, float y, SEL_MenuHandler action) {
        ButtonLabelTTF* made = ButtonLabelTTF::create("bg_button_3.png", "bg_button_3.png", getString(key),
                                                      CCRect(x, y, b, 0.0945f), getTouchPriority(), this, this, action);
        made->setTextColor(ccColor3B{255, 255, 255});
        return made;
    };
    const auto banner = [&](const char* key, float y) {
        MISprite::create("bg_text_11.png", CCRect(0.5f, y, imageWidthRatio("bg_text_11.png", 0.06615f, this), 0.06615f),
                         this, 1);
        MILabelTTF::create(getString(key), 0.03969f, CCRect(0.5f, y, p, 0.06615f), this, 1, 1, 1);
    };

    // Both buttons take the same place on purpose. updateByData() must leave exactly one of them
    // visible, or their texts and touches would overlap.
    m_giftCodeButton = button("gift_code", xL, 0.776244f, menu_selector(SettingsPopupLayer::onGiftCodeClicked));
    m_shareButton = button("share", xL, 0.776244f, menu_selector(SettingsPopupLayer::onShareClicked));
    button("rate", xR, 0.776244f, menu_selector(SettingsPopupLayer::onRateClicked));

    banner("username", 0.681913f);
    Account* account = AccountCache::sharedAccountCache()->getCurrentAccount();
    // The account and its server may each be null, so every step is checked before use and
    // textOf() receives null for a missing name.
    ServerInfo* server = account != nullptr ? account->getServerInfo() : nullptr;
    // No width: each row label is as wide as its text.
    m_usernameLabel = MILabelTTF::create(
        safeFormat("%s:%s", getString("username"), textOf(account != nullptr ? account->getUsername() : nullptr)).c_str(),
        kRowFont, CCRect(xL, 0.598831f, 0, 0.072f), this, 1, 1, 1);
    m_usernameLabel->setColor(kSettingsGold);
    MILabelTTF* serverLabel = MILabelTTF::create(
        safeFormat("%s:%s", getString("select_server"), textOf(server != nullptr ? server->getName() : nullptr)).c_str(),
        kRowFont, CCRect(xR, 0.598831f, 0, 0.072f), this, 1, 1, 1);
    serverLabel->setColor(kSettingsGold);

    // This is the second pair on one spot: bind for an own account, restore purchase otherwise.
    m_bindButton = button("bind", xL, 0.501575f, menu_selector(SettingsPopupLayer::onBindClicked));
    m_restorePurchaseButton =
        button("restore_purchase", xL, 0.501575f, menu_selector(SettingsPopupLayer::onRestorePurchaseClicked));
    button("logout", xR, 0.501575f, menu_selector(SettingsPopupLayer::onLogoutClicked));

    banner("audio_settings", 0.407244f);
    // Each audio row is built around its column's centre x: the label ends d left of it and the
    // switch, t wide, starts d right of it. The label width is what remains up to 0.01 inside the
    // panel's left edge. With p = 0.8 and xL = 0.32, d is 0.016 and the label is 0.32 - 0.1 -
    // 0.016 - 0.01 = 0.194 wide, reaching from 0.11 to 0.304.
    const float d = 0.04f * p / 2;
    const float t = imageWidthRatio("button_off.png", 0.072f, this);
    const float labelWidth = xL - (0.5f - p / 2) - d - 0.01f;
    Profile* profile = Profile::sharedProfile();
    // One entry for each switch: text key, column, starting state, handler and the field that
    // keeps the toggle. The Profile stores mute flags, so they are negated to give the on state.
    const struct
    {
        const char* key;
        float x;
        bool on;
        SEL_MenuHandler action;
        Retained<MIMenuItemToggle>* toggle;
    } switches[] = {{"music", xL, !profile->isMusicMute(), menu_selector(SettingsPopupLayer::onMusicToggled),
                     &m_musicToggle},
                    {"bgm", xR, !profile->isSoundMute(), menu_selector(SettingsPopupLayer::onSoundToggled),
                     &m_soundToggle}};
    for (const auto& row : switches) {
        MILabelTTF::create(getString(row.key), kRowFont, CCRect(row.x - d - labelWidth / 2, 0.312913f, labelWidth, 0.072f),
                           this, 1, 2, 1)
            ->setColor(kSettingsGold);
        *row.toggle = addToggle(row.x + d + t / 2, t, row.on, row.action);
    }

    banner("misc", 0.218581f);
    button("contact_ways", xL, 0.121325f, menu_selector(SettingsPopupLayer::onContactClicked));
    button("push_config", xR, 0.121325f, menu_selector(SettingsPopupLayer::onPushConfigClicked));
    // This comes last because updateByData() uses the label and the four paired buttons without
    // null checks.
    updateByData();
    return true;
}

// Changes visibility only; the texts stay as show() wrote them. The pairs are driven by opposite
// values of one flag, which is what keeps exactly one button showing on each shared spot. Needs
// the controls that show() creates.
void SettingsPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    const bool own = isOwnAccount();
    m_usernameLabel->setVisible(own);
    m_giftCodeButton->setVisible(!own);
    m_shareButton->setVisible(own);
    m_bindButton->setVisible(own);
    m_restorePurchaseButton->setVisible(!own);
}

void SettingsPopupLayer::onGiftCodeClicked(CCObject*)
{
    showChildPopup(GiftCodePopupLayer::create(), 0);
}

// Takes the picture and the link from the current platform's parameters, so without them the tap
// does nothing.
void SettingsPopupLayer::onShareClicked(CCObject*)
{
    PlatformParam* param = currentPlatformParam();
    if (param == nullptr) return;
    shareGame(getString("i_am_playing_the_game"), textOf(param->getShareImageName()), textOf(param->getShareImageUrl()),
              textOf(param->getShareUrl()));
}

void SettingsPopupLayer::onRateClicked(CCObject*)
{
    PlatformParam* param = currentPlatformParam();
    if (param != nullptr) openUrl(textOf(param->getRateUrl()));
}

// The button is hidden for other logins, yet the handler checks again, so a direct call gets a
// toast instead of the popup.
void SettingsPopupLayer::onBindClicked(CCObject*)
{
    if (!isOwnAccount()) {
        ScreenActions::toast("bind_is_not_available");
        return;
    }
    showChildPopup(BindOptionPopupLayer::create(), 1);
}

// The restored rewards, or a toast that there are none, appear when the reply reaches
// handleNetworkResult().
void SettingsPopupLayer::onRestorePurchaseClicked(CCObject*)
{
    ScreenActions::send(new ProtocolRestorePurchase());
}

void SettingsPopupLayer::onLogoutClicked(CCObject*)
{
    platformLogout();
}

// Reads the index as the state after the tap: 0 means music off. The choice is saved, and the
// music that is playing is also paused or resumed at once.
void SettingsPopupLayer::onMusicToggled(CCObject*)
{
    Profile* profile = Profile::sharedProfile();
    const bool mute = m_musicToggle->getSelectedIndex() == 0;
    profile->setMusicMute(mute);
    profile->save();
    MI::sharedMI()->setBackgroundMusicPaused(mute);
}

// Follows the same index rule as the music switch, but just stores the flag; no playing sound is
// touched here.
void SettingsPopupLayer::onSoundToggled(CCObject*)
{
    Profile* profile = Profile::sharedProfile();
    profile->setSoundMute(m_soundToggle->getSelectedIndex() == 0);
    profile->save();
}

// Without platform parameters the popup still opens, with an empty text.
void SettingsPopupLayer::onContactClicked(CCObject*)
{
    PlatformParam* param = currentPlatformParam();
    showChildPopup(TextPopupLayer::create(param != nullptr ? textOf(param->getContactWays()) : ""), 0);
}

// Asks for the current settings first; the push popup needs them and is opened when a successful
// reply arrives.
void SettingsPopupLayer::onPushConfigClicked(CCObject*)
{
    ScreenActions::send(new ProtocolQueryNotifySettings());
}

// Reacts to the replies of requests made here and in the child popups for binding and gift codes.
// It returns true only when the base class has handled the reply; its own cases end in false even
// after acting. Failures other than those of a gift code get no message from this method.
bool SettingsPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool ok = protocol->getResult() == 0;
    if (replyOf<ProtocolBindEmail>(protocol) != nullptr || replyOf<ProtocolUnbindEmail>(protocol) != nullptr) {
        if (ok) updateByData();
    } else if (replyOf<ProtocolGiftCode>(protocol) != nullptr) {
        if (ok) {
            // A gift may have changed what other screens display, so they are refreshed and not
            // just this popup.
            ScreenActions::refreshAll();
        } else {
            const struct
            {
                int32_t code;
                const char* key;
            } failures[] = {{ErrorCode::kMissing, "gift_code_not_exist"},
                            {ErrorCode::kWrongPassword, "gift_code_only_valid_for_other_platform"},
                            {ErrorCode::kGiftCodeInUse, "gift_code_in_use"},
                            {ErrorCode::kAlreadyDone, "gift_already_claimed"}};
            // An error code that is not in the table passes through the loop without a toast.
            for (const auto& failure : failures) {
                if (protocol->getErrorCode() == failure.code) ScreenActions::toast(failure.key);
            }
        }
    } else if (auto* query = replyOf<ProtocolQueryNotifySettings>(protocol)) {
        if (ok) showChildPopup(PushConfigPopupLayer::create(textOf(query->getSettings())), 2);
    } else if (auto* restore = replyOf<ProtocolRestorePurchase>(protocol)) {
        if (ok) {
            CCArray* rewards = restore->getRewards();
            // A successful restore can still bring a null or empty list, which is told to the
            // player as nothing to restore instead of opening an empty reward popup.
            if (rewards != nullptr && rewards->count() > 0) {
                showChildPopup(RewardPopupLayer::create(getString("get_reward"), RewardPopupLayer::kNoResultTag, rewards),
                               0);
            } else {
                ScreenActions::toast("no_purchase_need_to_restore");
            }
        }
    }
    return false;
}
