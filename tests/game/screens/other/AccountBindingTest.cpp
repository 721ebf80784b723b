/*
 * Takes a guest account through binding an e-mail address and unbinding it, by way of the popups a
 * player would use. The fixture puts one account into the shared cache, and the tests open the
 * options popup and go on from there to the mail form or the unbind form. A form checks its input
 * first, and only input that passes reaches the loopback server. The answer either closes the form
 * and updates the account, or leaves the form open with what was typed. Length limits come from
 * the game data, so a test that changes them does so before opening the popup.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "core/CCFileUtils.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/RewardSprite.h"
#include "game/data/DataTestSupport.h"
#include "game/screens/other/SettingsScreenTestSupport.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "protocol/account/ProtocolBindEmail.h"
#include "protocol/account/ProtocolUnbindEmail.h"
#include "screens/common/ScreenActions.h"
#include "screens/other/BindMailPopupLayer.h"
#include "screens/other/BindOptionPopupLayer.h"
#include "screens/other/UnbindMailPopupLayer.h"

namespace {

class AccountBindingTest : public SettingsScreenTest
{
protected:
    // Account and player carry the same guest name. A name that is no e-mail address makes the
    // options offer binding; tests that need a bound account give the player an address instead.
    void SetUp() override
    {
        SettingsScreenTest::SetUp();
        if (HasFatalFailure()) return;
        account = Account::create();
        account->setUsername(CCString::create("guest7"));
        account->setPassword(CCString::create("dice"));
        AccountCache::sharedAccountCache()->getAccounts()->addObject(account);
        AccountCache::sharedAccountCache()->setCurrentAccount(account);
        player()->setUsername(CCString::create("guest7"));
        Profile::sharedProfile()->setLoginType(0);
    }
    void TearDown() override
    {
        // The cache is shared by the whole process, so it is emptied here, or the next test would
        // start with this account. The current account is cleared before the list that holds it.
        AccountCache::sharedAccountCache()->setCurrentAccount(nullptr);
        AccountCache::sharedAccountCache()->getAccounts()->removeAllObjects();
        SettingsScreenTest::TearDown();
    }

    // Gives null when something other than the options popup is on top once things have settled.
    BindOptionPopupLayer* openOptions()
    {
        screen->showPopup(BindOptionPopupLayer::create());
        settle();
        return topPopup<BindOptionPopupLayer>();
    }
    // Gets to the form through the options' own button, so the options popup stays open below it.
    // Null when either popup did not open.
    BindMailPopupLayer* openMailForm()
    {
        BindOptionPopupLayer* options = openOptions();
        if (options == nullptr) return nullptr;
        press(options->getEmailButton());
        return topPopup<BindMailPopupLayer>();
    }

    // How many requests of the code went out after `from` frames (the keep-alive may send others).
    long sentBinds(size_t from, int32_t code = ProtocolBindEmail::kCode)
    {
        const std::vector<int32_t> codes = codesSince(from);
        return std::count(codes.begin(), codes.end(), code);
    }

    // The same object as in the cache, valid until TearDown; a test can read the effect of a reply
    // from it.
    Account* account = nullptr;
};

TEST_F(AccountBindingTest, TheMailFormChecksInOrderAndSendsOnlyAValidBinding)
{
    BindMailPopupLayer* form = openMailForm();
    ASSERT_NE(form, nullptr);
    snapshot("bind-mail");
    GameData* data = GameData::sharedGameData();
    // Passwords are built from the limits in the game data, not from fixed lengths, so they lie
    // exactly on the edges: the longest allowed, one character more, and the shortest allowed.
    const std::string longest(static_cast<size_t>(data->getPasswordLengthMax()), 'p');
    const std::string tooLong = longest + "p";
    const std::string shortest(static_cast<size_t>(data->getPasswordLengthMin()), 'p');
    const std::string userLength = "Account: " + std::to_string(data->getUsernameLengthMin()) + " to " +
                                   std::to_string(data->getUsernameLengthMax()) + " characters";
    const std::string passwordLength = "Password: " + std::to_string(data->getPasswordLengthMin()) + " to " +
                                       std::to_string(data->getPasswordLengthMax()) + " characters";
    struct Case
    {
        const char* name;
        std::string email, password, confirmation, toast;
    };
    // Each case passes the checks before the one it is meant for: format, length of the address,
    // length of the password, then equality. The first two have empty passwords as well, so their
    // toast shows that the format comes first. The long address has 212 characters with valid
    // passwords. The last pair are both of valid length and differ only in it, which needs a
    // minimum below the maximum.
    const std::vector<Case> cases = {
        // The format is checked before any length, even with a short password.
        {"no at sign", "ada.example.com", "", "", text("wrong_email_format")},
        {"ending in a full stop", "ada@example.", "", "", text("wrong_email_format")},
        {"an address too long", std::string(200, 'a') + "@example.com", longest, longest, userLength},
        {"a password too short", "ada@example.com", shortest.substr(1), shortest.substr(1), passwordLength},
        {"a password too long", "ada@example.com", tooLong, tooLong, passwordLength},
        {"two passwords", "ada@example.com", longest, shortest, text("input_password_two_different")},
    };
    // Taken once for the whole test: no refused case may send a binding after this mark, and the
    // valid one at the end must be the first.
    const size_t before = server.frames().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->getEmailField()->setText(c.email.c_str());
        form->getPasswordField()->setText(c.password.c_str());
        form->getConfirmationField()->setText(c.confirmation.c_str());
        form->onOkClicked(nullptr);
        tick();
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_EQ(sentBinds(before), 0);
    }

    // A password at the longest is sent; the server's refusal keeps the form with what was typed.
    CapturedLog captured;
    form->getEmailField()->setText("ada@example.com");
    form->getPasswordField()->setText(longest.c_str());
    form->getConfirmationField()->setText(longest.c_str());
    form->onOkClicked(nullptr);
    const LoopbackServer::Frame bind =
        expectRequest(before, ProtocolBindEmail::kCode, Wire().str("ada@example.com").str(longest));
    // Error numbers are read by request: 20008 means a name already taken here, while the reply to
    // a request for help uses it for help already asked.
    answerError(bind, 20008);
    EXPECT_EQ(toastText(), text("username_exist"));
    // Comparing with the old pointer shows that the same form is still open, not a new one that
    // was filled in again.
    EXPECT_EQ(topPopup<BindMailPopupLayer>(), form);
    EXPECT_STREQ(form->getEmailField()->getText(), "ada@example.com");
    EXPECT_EQ(std::string(form->getPasswordField()->getText()), longest);
    EXPECT_EQ(std::string(form->getConfirmationField()->getText()), longest);
    // The log has been captured since before the password was typed, so this covers filling in the
    // form, the request and the refusal. The password must appear neither there nor in the toast.
    EXPECT_EQ(captured.take().find(longest), std::string::npos);
    EXPECT_EQ(toastText().find(longest), std::string::npos);
}

TEST_F(AccountBindingTest, ABindingReplyUpdatesTheAccountFileAndTheOptionsShowTheTick)
{
    BindOptionPopupLayer* options = openOptions();
    ASSERT_NE(options, nullptr);
    snapshot("bind-options");
    // The guest's state: the button to bind is there, the one to unbind and the tick are hidden.
    // All three are reversed after the reply.
    EXPECT_TRUE(options->getEmailButton()->isVisible());
    EXPECT_FALSE(options->getUnbindEmailButton()->isVisible());
    EXPECT_FALSE(options->getEmailTick()->isVisible());
    press(options->getEmailButton());
    BindMailPopupLayer* form = topPopup<BindMailPopupLayer>();
    ASSERT_NE(form, nullptr);
    form->getEmailField()->setText("ada@example.com");
    form->getPasswordField()->setText("secret1");
    form->getConfirmationField()->setText("secret1");
    // Taken after the popups are open and just before sending, so the request is looked for among
    // the frames that follow the click.
    const size_t before = server.frames().size();
    form->onOkClicked(nullptr);
    // Without rewards: the form closes and no reward popup opens.
    answer(expectRequest(before, ProtocolBindEmail::kCode, Wire().str("ada@example.com").str("secret1")), Wire().i32(0));
    settle();
    EXPECT_EQ(topPopup<BindMailPopupLayer>(), nullptr);
    EXPECT_EQ(topPopup<RewardPopupLayer>(), nullptr);
    EXPECT_STREQ(account->getUsername()->getCString(), "ada@example.com");
    // The options popup was open below the form all the time and is not opened again, so it must
    // have updated itself on the reply.
    EXPECT_TRUE(options->getEmailTick()->isVisible());
    EXPECT_FALSE(options->getEmailButton()->isVisible());
    EXPECT_TRUE(options->getUnbindEmailButton()->isVisible());
    EXPECT_EQ(std::string(options->getAccountLabel()->getString()), text("username") + ":ada@example.com");

    // The accounts file holds a password: owner-only.
    AccountCache::sharedAccountCache()->waitForSaves();
    const std::string file = CCFileUtils::sharedFileUtils()->getWritablePath() + AccountCache::kFileName;
    struct stat status{};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The mask drops the file type and keeps the permission bits; 0600 is reading and writing for
    // the owner and nothing for group and others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(AccountBindingTest, TheUnbindFieldTakesThePasswordLimitEvenOfZero)
{
    // An e-mail address as the player's name is enough for the options to show the unbind button.
    player()->setUsername(CCString::create("ada@example.com"));
    // Zero is the edge case: it has to reach the field as a limit of 0 and not be taken for a
    // missing value. The 12 shows that the field follows the constant.
    for (int limit : {0, 12}) {
        SCOPED_TRACE(limit);
        setConstant("password_length_max", std::to_string(limit));
        BindOptionPopupLayer* options = openOptions();
        ASSERT_NE(options, nullptr);
        press(options->getUnbindEmailButton());
        UnbindMailPopupLayer* form = topPopup<UnbindMailPopupLayer>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->getField()->getMaxLength(), limit);
        // Closes the form and then the options below it, so the next round opens both anew and its
        // form reads the new limit.
        form->onBackClicked(nullptr);
        options->onCloseButton();
        settle();
    }
}

TEST_F(AccountBindingTest, UnbindingRefusesAShortPasswordAndAWrongOneKeepsTheForm)
{
    player()->setUsername(CCString::create("ada@example.com"));
    BindOptionPopupLayer* options = openOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->getUnbindEmailButton()->isVisible());
    press(options->getUnbindEmailButton());
    UnbindMailPopupLayer* form = topPopup<UnbindMailPopupLayer>();
    ASSERT_NE(form, nullptr);
    snapshot("unbind-mail");
    GameData* data = GameData::sharedGameData();
    const size_t before = server.frames().size();
    // One character below the minimum, which has to be at least 1 for this length to make sense.
    form->getField()->setText(std::string(static_cast<size_t>(data->getPasswordLengthMin() - 1), 'x').c_str());
    form->onOkClicked(nullptr);
    tick();
    // The code is passed because sentBinds counts binding requests by default, and the count would
    // then be zero whatever the form did.
    EXPECT_EQ(sentBinds(before, ProtocolUnbindEmail::kCode), 0);
    EXPECT_NE(toastText().find(std::to_string(data->getPasswordLengthMin())), std::string::npos);

    // Exactly the minimum length, so the form lets it through and the refusal comes from the
    // server. The mark from before still fits, as the short password sent nothing.
    const std::string wrong(static_cast<size_t>(data->getPasswordLengthMin()), 'w');
    form->getField()->setText(wrong.c_str());
    form->onOkClicked(nullptr);
    const LoopbackServer::Frame unbind = expectRequest(before, ProtocolUnbindEmail::kCode, Wire().str(wrong));
    answerError(unbind, 20010);
    EXPECT_EQ(toastText(), text("wrong_password"));
    EXPECT_EQ(topPopup<UnbindMailPopupLayer>(), form);
    EXPECT_EQ(std::string(form->getField()->getText()), wrong);
}

TEST_F(AccountBindingTest, AColumnWhoseRewardListIsEmptyShowsNoReward)
{
    // An update's gamedata.xml may come without the Facebook binding's rewards.
    std::string constants = SampleBundle::sampleFile("gamedata.xml");
    // Removes each element from its opening bracket through the next "/>", the 2 being the length
    // of that ending: a tag at 100 whose "/>" is at 140 loses 42 characters. The search starts
    // afresh after each removal, as the positions have moved.
    for (size_t at = constants.find("<bind_facebook_reward"); at != std::string::npos;
         at = constants.find("<bind_facebook_reward"))
        constants.erase(at, constants.find("/>", at) + 2 - at);
    // The changed file goes where the sample bundle's search paths find it, and the game data must
    // be loaded again before the popup is created.
    data->bundle.download("gamedata.xml", constants);
    ASSERT_EQ(GameData::sharedGameData()->load(), 1);
    // Secures the premise: if the rewards had survived the edit, the count of reward pictures
    // below would say nothing about an empty list.
    ASSERT_EQ(GameData::sharedGameData()->getBindFacebookRewards()->count(), 0u);
    BindOptionPopupLayer* options = openOptions();
    ASSERT_NE(options, nullptr);
    // The e-mail column's first reward alone, and both ticks in their places.
    EXPECT_EQ(nodesOf<RewardSprite>(options).size(), 1u);
    EXPECT_NE(options->getEmailTick(), nullptr);
    EXPECT_NE(options->getFacebookTick(), nullptr);
}

}  // namespace
