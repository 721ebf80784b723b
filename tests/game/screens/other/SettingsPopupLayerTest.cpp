#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/MI.h"
#include "framework/PlatformParam.h"
#include "framework/PlatformParamCache.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMessageLayer.h"
#include "framework/ui/MIMenuItemToggle.h"
#include "framework/ui/ToastSprite.h"
#include "game/screens/other/SettingsScreenTestSupport.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "protocol/account/ProtocolGiftCode.h"
#include "protocol/account/ProtocolQueryNotifySettings.h"
#include "protocol/items/ProtocolRestorePurchase.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/other/BindOptionPopupLayer.h"
#include "screens/other/GiftCodePopupLayer.h"
#include "screens/other/PushConfigPopupLayer.h"
#include "screens/other/SettingsPopupLayer.h"

namespace {

class SettingsPopupLayerTest : public SettingsScreenTest
{
protected:
    // Reward icons are sized against the theme's frame: the plain small frame would make them
    // several times their place.
    void SetUp() override
    {
        SettingsScreenTest::SetUp();
        if (HasFatalFailure()) return;
        // Signed in as a player is when the settings open: an account on a server merged into
        // another of the list. The sample data's unload drops it again.
        Account* account = Account::create();
        account->setUsername(CCString::create("alice"));
        account->setServerId(3);
        AccountCache::sharedAccountCache()->getAccounts()->addObject(account);
        AccountCache::sharedAccountCache()->setCurrentAccount(account);
    }
    SettingsPopupLayer* openSettings(int loginType)
    {
        Profile::sharedProfile()->setLoginType(loginType);
        EXPECT_TRUE(ScreenSeams::showPopup(ScreenNames::kSettingsPopupLayer));
        settle();
        return topPopup<SettingsPopupLayer>();
    }
    // The button of the popup showing the key's text.
    static ButtonLabelTTF* button(CCNode* popup, const char* key)
    {
        for (ButtonLabelTTF* found : nodesBelow<ButtonLabelTTF>(popup)) {
            for (const std::string& shown : visibleTexts(found)) {
                if (shown == getString(key)) return found;
            }
        }
        return nullptr;
    }
    template <typename T>
    static std::vector<T*> nodesBelow(CCNode* node)
    {
        std::vector<T*> found;
        if (node == nullptr) return found;
        if (auto* typed = dynamic_cast<T*>(node)) found.push_back(typed);
        CCArray* children = node->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            for (T* child : nodesBelow<T>(static_cast<CCNode*>(children->objectAtIndex(i)))) found.push_back(child);
        }
        return found;
    }
};

TEST_F(SettingsPopupLayerTest, WhatIsOfferedFollowsHowThePlayerSignedIn)
{
    struct Case
    {
        int loginType;
        bool own;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{20, false}}) {
        SCOPED_TRACE(c.loginType);
        SettingsPopupLayer* settings = openSettings(c.loginType);
        ASSERT_NE(settings, nullptr);
        snapshot(c.own ? "settings-own-account" : "settings-channel");
        EXPECT_EQ(settings->getUsernameLabel()->isVisible(), c.own);
        EXPECT_EQ(std::string(settings->getUsernameLabel()->getString()), std::string(getString("username")) + ":alice");
        // Whoever signed in sees the server he plays on: the one his server was merged into.
        const std::vector<std::string> texts = visibleTexts(settings);
        EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(getString("select_server")) + ":Brennmar 1"), texts.end());
        EXPECT_EQ(settings->getShareButton()->isVisible(), c.own);
        EXPECT_EQ(settings->getBindButton()->isVisible(), c.own);
        EXPECT_EQ(settings->getGiftCodeButton()->isVisible(), !c.own);
        EXPECT_EQ(settings->getRestorePurchaseButton()->isVisible(), !c.own);
        settings->onCloseButton();
        settle();
    }
}

TEST_F(SettingsPopupLayerTest, TheSwitchesTakeEffectAtOnceAndAreSavedForTheNextRun)
{
    Profile::sharedProfile()->setMusicMute(false);
    Profile::sharedProfile()->setSoundMute(false);
    SettingsPopupLayer* settings = openSettings(0);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->getMusicToggle()->getSelectedIndex(), 1u);
    press(settings->getMusicToggle());
    EXPECT_TRUE(Profile::sharedProfile()->isMusicMute());
    EXPECT_FALSE(Profile::sharedProfile()->isSoundMute());
    EXPECT_TRUE(MI::sharedMI()->isBackgroundMusicPaused());
    press(settings->getSoundToggle());
    EXPECT_TRUE(Profile::sharedProfile()->isSoundMute());

    // A fresh profile reads the flags back from the user defaults.
    Profile::purgeSharedProfile();
    Profile::sharedProfile()->load();
    EXPECT_TRUE(Profile::sharedProfile()->isMusicMute());
    EXPECT_TRUE(Profile::sharedProfile()->isSoundMute());
    settings->onCloseButton();
    settle();
    settings = openSettings(0);
    EXPECT_EQ(settings->getMusicToggle()->getSelectedIndex(), 0u);
    press(settings->getMusicToggle());
    EXPECT_FALSE(Profile::sharedProfile()->isMusicMute());
    EXPECT_FALSE(MI::sharedMI()->isBackgroundMusicPaused());
}

TEST_F(SettingsPopupLayerTest, RepliesAreToldAndOpenTheirPopups)
{
    SettingsPopupLayer* settings = openSettings(20);
    ASSERT_NE(settings, nullptr);
    struct Case
    {
        const char* name;
        int32_t error;
        const char* toast;
    };
    // The gift code's failures, told by the settings popup; an unknown code says nothing.
    const Case failures[] = {{"missing", 20009, "gift_code_not_exist"},
                             {"other platform", 20010, "gift_code_only_valid_for_other_platform"},
                             {"in use", 20028, "gift_code_in_use"},
                             {"claimed", 20019, "gift_already_claimed"},
                             {"unknown", 20004, nullptr}};
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        if (CCNode* toast = director->getRunningScene()->getChildByTag(ToastSprite::kTag)) toast->removeFromParent();
        const size_t before = server.frames().size();
        ScreenActions::send(new ProtocolGiftCode(CCString::create("X")));
        // A keep-alive sent on an earlier frame may reach the server after `before` was read.
        answerError(expectRequest(before, ProtocolGiftCode::kCode, Wire().str("X")), c.error);
        EXPECT_EQ(toastText(), c.toast != nullptr ? text(c.toast) : "");
    }

    // The unknown failure's box takes the taps until the player answers it.
    MIMessageLayer* box = nullptr;
    for (MIMessageLayer* found : nodesBelow<MIMessageLayer>(director->getRunningScene())) box = found;
    ASSERT_NE(box, nullptr);
    CCMenuItem* ok = nullptr;
    for (CCMenuItem* item : nodesBelow<CCMenuItem>(box)) {
        if (item->getTag() == MIMessageLayer::kOkTag) ok = item;
    }
    press(ok);
    EXPECT_TRUE(nodesBelow<MIMessageLayer>(director->getRunningScene()).empty());

    // A restore without purchases only says so; with rewards it shows them.
    size_t before = server.frames().size();
    press(button(settings, "restore_purchase"));
    answer(expectRequest(before, ProtocolRestorePurchase::kCode), Wire().i32(0).i32(0).i32(0));
    EXPECT_EQ(toastText(), text("no_purchase_need_to_restore"));
    EXPECT_EQ(topPopup<RewardPopupLayer>(), nullptr);
    before = server.frames().size();
    press(button(settings, "restore_purchase"));
    answer(expectRequest(before, ProtocolRestorePurchase::kCode), goldRewards(2).i32(0).i32(0));
    settle();
    RewardPopupLayer* reward = topPopup<RewardPopupLayer>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getShownCount(), 2);
    reward->onOkClicked(nullptr);
    settle();

    // The push switches open with the server's string.
    before = server.frames().size();
    press(button(settings, "push_config"));
    answer(expectRequest(before, ProtocolQueryNotifySettings::kCode), Wire().str("101"));
    settle();
    PushConfigPopupLayer* push = topPopup<PushConfigPopupLayer>();
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->getSwitches(), "101");
}

TEST_F(SettingsPopupLayerTest, RateAndShareOpenOnlyWebAddresses)
{
    auto* param = PlatformParamCache::sharedCache()->getCurrentParam();
    ASSERT_NE(param, nullptr);
    // Own accounts in another language than simplified Chinese share through the alternate client,
    // which this platform does not have.
    Profile::sharedProfile()->setLanguage(2);
    SettingsPopupLayer* settings = openSettings(0);
    ASSERT_NE(settings, nullptr);
    press(button(settings, "rate"));
    press(button(settings, "share"));
    EXPECT_EQ(services.calls, (std::vector<std::string>{"open http://127.0.0.1/rate"}));
    platformShare("t", "i", "http://127.0.0.1/share");
    EXPECT_EQ(services.calls.back(), "share t i http://127.0.0.1/share");

    // Addresses that would run something else are refused before any service sees them.
    services.calls.clear();
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "http://x y", "$(reboot)"}) {
        SCOPED_TRACE(url);
        openUrl(url);
        platformShare("t", "i", url);
    }
    EXPECT_TRUE(services.calls.empty());
}

TEST_F(SettingsPopupLayerTest, BindingIsReachedOnlyByOwnAccounts)
{
    SettingsPopupLayer* settings = openSettings(0);
    ASSERT_NE(settings, nullptr);
    press(settings->getBindButton());
    EXPECT_NE(topPopup<BindOptionPopupLayer>(), nullptr);
    topPopup<BindOptionPopupLayer>()->onCloseButton();
    settle();

    settings = openSettings(20);
    ASSERT_NE(settings, nullptr);
    // Hidden for him; were it reached, it refuses.
    EXPECT_FALSE(settings->getBindButton()->isVisible());
    settings->onBindClicked(nullptr);
    settle();
    EXPECT_EQ(toastText(), text("bind_is_not_available"));
    EXPECT_EQ(topPopup<BindOptionPopupLayer>(), nullptr);
    press(settings->getGiftCodeButton());
    EXPECT_NE(topPopup<GiftCodePopupLayer>(), nullptr);
}

TEST_F(SettingsPopupLayerTest, TheAccountNameIsAsWideAsItsTextOnOneLine)
{
    // Each name wider than the box the line would have in its column (the settings' half of the
    // panel, the binding options' whole panel) and still inside the window.
    const auto showName = [](const char* name) {
        AccountCache::sharedAccountCache()->getCurrentAccount()->setUsername(CCString::create(name));
        return std::string(getString("username")) + ":" + name;
    };
    std::string shown = showName("alexandrina-of-the-marches");
    SettingsPopupLayer* settings = openSettings(0);
    ASSERT_NE(settings, nullptr);
    const float panel = 0.75f * BrennmarPopupLayer::getAspectScale() * settings->getContentSize().width;
    EXPECT_EQ(std::string(settings->getUsernameLabel()->getString()), shown);
    EXPECT_GT(settings->getUsernameLabel()->getContentSize().width, panel / 2);

    shown = showName("alexandrina-of-the-northern-marches-and-the-isles");
    settings->onBindClicked(nullptr);
    settle();
    BindOptionPopupLayer* options = topPopup<BindOptionPopupLayer>();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(std::string(options->getAccountLabel()->getString()), shown);
    EXPECT_GT(options->getAccountLabel()->getContentSize().width, panel);
}

}  // namespace
