#pragma once

#include "scene/menus/CCMenuItem.h"
#include "screens/common/ScreenTags.h"
#include "screens/start/StartPopupLayer.h"

class ButtonLabelTTF;
class MILabelTTF;
class MIMenuItemImage;
class MIScale9Sprite;

// The start screen's way into the game: "start" logs in (or registers) with what the build's
// login type needs, own accounts can change account and channel logins can change server; every
// login and register reply of the start screen lands here. Success replaces the start screen
// with the city, failure shows why.
class WelcomePopupLayer : public StartPopupLayer
{
public:
    static constexpr int kVersionTooOldTag = ScreenTag::kVersionTooOldPrompt;
    // A mode-0 server list answers with this tag and the chosen server.
    static constexpr int kServerChosenTag = 0;
    static constexpr int kLoginTypeWithQq = 12;
    static constexpr float kSlideSeconds = 0.5f;

    // Selects the current account's server, else the recommended one. Autoreleased.
    static WelcomePopupLayer* create();

    WelcomePopupLayer();
    ~WelcomePopupLayer() override;

    bool show(int argument) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleSocketEvent(int type, CCObject* object) override;
    void playShowAnimation(bool returning) override;

    void onStartButton(CCObject* sender = nullptr);
    void onQqLoginButton(CCObject* sender = nullptr);
    void onWeixinLoginButton(CCObject* sender = nullptr);
    void onUserNameButton(CCObject* sender = nullptr);
    void onServerButton(CCObject* sender = nullptr);
    void refreshServerName();
    void onLoginSucceeded();

    // Whether the new-feature popup has been shown in this run; tests set it back.
    static bool isNewFeatureShown();
    static void setNewFeatureShown(bool shown);

    ButtonLabelTTF* getStartButton() { return m_startButton; }
    ButtonLabelTTF* getQqButton() { return m_qqButton; }
    ButtonLabelTTF* getWeixinButton() { return m_weixinButton; }
    ButtonLabelTTF* getUserNameButton() { return m_userNameButton; }
    MIMenuItemImage* getServerItem() { return m_serverItem; }
    MILabelTTF* getServerNameLabel() { return m_serverNameLabel; }
    MILabelTTF* getRecommendLabel() { return m_recommendLabel; }

private:
    ButtonLabelTTF* addButton(const char* key, float x, float y, SEL_MenuHandler action);
    void slide(CCNode* node, float toX);
    void onButtonsSlidIn();
    void enterCity();
    void onLoginFailed(MIProtocol* protocol);

    ButtonLabelTTF* m_startButton = nullptr;
    ButtonLabelTTF* m_qqButton = nullptr;
    ButtonLabelTTF* m_weixinButton = nullptr;
    ButtonLabelTTF* m_userNameButton = nullptr;
    MIScale9Sprite* m_serverBox = nullptr;
    MIMenuItemImage* m_serverItem = nullptr;
    MILabelTTF* m_changeLabel = nullptr;
    MILabelTTF* m_serverNameLabel = nullptr;
    MILabelTTF* m_recommendLabel = nullptr;
    float m_buttonWidth = 0;
};
