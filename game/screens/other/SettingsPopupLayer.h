/*
 * Declares the settings popup, whose contents depend on the login. Objects come from create(),
 * since the constructor is private, and show() fills the retained controls. From then on
 * updateByData() can switch their visibility, and the getters give access to the same controls.
 */
#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class ButtonLabelTTF;
class MILabelTTF;
class MIMenuItemToggle;

// The account and application settings. Own-account players see their user name, "share" and
// "bind"; channel-platform players "gift_code" and "restore_purchase" in their places.
class SettingsPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kSettingsPopup;

    ~SettingsPopupLayer() override;
    // Returns an autoreleased popup with no controls yet; show() builds them.
    static SettingsPopupLayer* create();

    bool show(int argument) override;
    // Call it after show(), because it uses the retained controls directly.
    void updateByData() override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    void onGiftCodeClicked(CCObject* sender);
    void onShareClicked(CCObject* sender);
    void onRateClicked(CCObject* sender);
    void onBindClicked(CCObject* sender);
    void onRestorePurchaseClicked(CCObject* sender);
    void onLogoutClicked(CCObject* sender);
    void onMusicToggled(CCObject* sender);
    void onSoundToggled(CCObject* sender);
    void onContactClicked(CCObject* sender);
    void onPushConfigClicked(CCObject* sender);

    MILabelTTF* getUsernameLabel() const { return m_usernameLabel; }
    ButtonLabelTTF* getGiftCodeButton() const { return m_giftCodeButton; }
    ButtonLabelTTF* getShareButton() const { return m_shareButton; }
    ButtonLabelTTF* getBindButton() const { return m_bindButton; }
    ButtonLabelTTF* getRestorePurchaseButton() const { return m_restorePurchaseButton; }
    MIMenuItemToggle* getMusicToggle() const { return m_musicToggle; }
    MIMenuItemToggle* getSoundToggle() const { return m_soundToggle; }

private:
    SettingsPopupLayer();
    // x is the centre and width the size, both as fractions of this layer; the height and the row
    // are fixed inside.
    MIMenuItemToggle* addToggle(float x, float width, bool on, SEL_MenuHandler action);

    // These controls are kept because they are changed or read after show(). The gift code and
    // share buttons occupy one place, the bind and restore buttons another.
    Retained<MILabelTTF> m_usernameLabel;
    Retained<ButtonLabelTTF> m_giftCodeButton;
    Retained<ButtonLabelTTF> m_shareButton;
    Retained<ButtonLabelTTF> m_bindButton;
    Retained<ButtonLabelTTF> m_restorePurchaseButton;
    Retained<MIMenuItemToggle> m_musicToggle;
    Retained<MIMenuItemToggle> m_soundToggle;
};
