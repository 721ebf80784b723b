/*
 * Takes the gift code popup through refused and redeemed codes against a loopback server, and
 * checks how its field treats pasted text. openGiftCode reaches the popup through the settings
 * popup, and the tests then press OK, match the request by its place among the server's frames and
 * answer it. Log output is captured during the exchange to show that codes stay out of it.
 */
#include <gtest/gtest.h>

#include "core/CCString.h"
#include "framework/ui/MIEditBox.h"
#include "game/data/DataTestSupport.h"
#include "game/screens/other/SettingsScreenTestSupport.h"
#include "platform/linux/CCEditBoxImplLinux.h"
#include "platform/linux/LinuxTextField.h"
#include "protocol/account/ProtocolGiftCode.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/other/GiftCodePopupLayer.h"
#include "screens/other/SettingsPopupLayer.h"

namespace {

class GiftCodePopupLayerTest : public SettingsScreenTest
{
protected:
    // Goes through the gift code button of the settings popup. Returns null when the settings did
    // not open, so callers have to check the result. The login type is set before the settings
    // popup is built.
    GiftCodePopupLayer* openGiftCode()
    {
        Profile::sharedProfile()->setLoginType(20);
        EXPECT_TRUE(ScreenSeams::showPopup(ScreenNames::kSettingsPopupLayer));
        settle();
        auto* settings = topPopup<SettingsPopupLayer>();
        if (settings == nullptr) return nullptr;
        press(settings->getGiftCodeButton());
        return topPopup<GiftCodePopupLayer>();
    }
};

TEST_F(GiftCodePopupLayerTest, TheCodeIsSentExactlyAsTypedAndThePopupStaysForAnother)
{
    GiftCodePopupLayer* gift = openGiftCode();
    ASSERT_NE(gift, nullptr);
    snapshot("gift-code");
    CapturedLog captured;
    // The frame count before the click proves that an empty field is turned down locally: a toast
    // appears and no request goes out.
    const size_t before = server.frames().size();
    gift->onOkClicked(nullptr);
    settle();
    EXPECT_EQ(toastText(), text("gift_code_cannot_be_empty"));
    EXPECT_EQ(server.frames().size(), before);

    // Blanks, case, a thousand characters and control characters go on the wire untouched.
    const std::string codes[] = {"  ", "aBc-12 ", std::string(1000, 'Q'), "A\tB\x01" "C"};
    // Marks where the search for the next request starts. It moves past each request found, so an
    // earlier frame cannot be taken for the new one.
    size_t from = before;
    // The last code is written as two literals because the C would otherwise be read as another
    // hex digit of the escape before it.
    for (const std::string& code : codes) {
        SCOPED_TRACE(code.size());
        gift->getField()->setText(code.c_str());
        gift->onOkClicked(nullptr);
        const LoopbackServer::Frame sent = expectRequest(from, ProtocolGiftCode::kCode, Wire().str(code));
        from = server.frames().size();
        // A refusal by the server gives a toast and leaves the very same popup on top, ready for
        // another code.
        answerError(sent, 20009);
        EXPECT_EQ(toastText(), text("gift_code_not_exist"));
        EXPECT_EQ(topPopup<GiftCodePopupLayer>(), gift);
    }

    // Redeemed: the rewards over the popup, which keeps its text for the next code.
    gift->getField()->setText("SPRING");
    gift->onOkClicked(nullptr);
    answer(expectRequest(from, ProtocolGiftCode::kCode, Wire().str("SPRING")), goldRewards(1).i32(0));
    settle();
    RewardPopupLayer* reward = topPopup<RewardPopupLayer>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getShownCount(), 1);
    reward->onOkClicked(nullptr);
    settle();
    EXPECT_STREQ(gift->getField()->getText(), "SPRING");
    // The second SPRING request is identical to the first, so the search has to start after it.
    // The text is not typed again: what the field kept is what gets sent.
    from = server.frames().size();
    gift->onOkClicked(nullptr);
    // An empty reward list still tells of the success.
    answer(expectRequest(from, ProtocolGiftCode::kCode, Wire().str("SPRING")), Wire().i32(0).i32(0));
    settle();
    ASSERT_NE(topPopup<RewardPopupLayer>(), nullptr);
    EXPECT_EQ(topPopup<RewardPopupLayer>()->getShownCount(), 0);

    // No code reached the log.
    const std::string logged = captured.take();
    // The capture spans refused and redeemed codes, and one of each kind is looked for.
    EXPECT_EQ(logged.find("SPRING"), std::string::npos);
    EXPECT_EQ(logged.find("aBc-12"), std::string::npos);
}

TEST_F(GiftCodePopupLayerTest, AFieldTakesACodeEvenWhenTheServedPasswordLimitIsZero)
{
    struct Case
    {
        const char* limit;
        std::string typed;
        std::string kept;
    };
    // With a limit of 0 the six letters of SPRING are kept, so 0 does not mean that nothing fits.
    // With a limit of 4, SPRING is too long and is refused, while SPRI fits exactly.
    for (const Case& c : {Case{"0", "SPRING", "SPRING"}, Case{"4", "SPRING", ""}, Case{"4", "SPRI", "SPRI"}}) {
        SCOPED_TRACE(std::string(c.limit) + " " + c.typed);
        // The limit is set before the popup is opened, and each case opens a new one.
        setConstant("password_length_max", c.limit);
        GiftCodePopupLayer* gift = openGiftCode();
        ASSERT_NE(gift, nullptr);
        tapOn(gift->getField());
        LinuxTextField* field = static_cast<CCEditBoxImplLinux*>(gift->getField()->getEditBoxImpl())->getTextField();
        ASSERT_NE(field, nullptr);
        // A paste that does not fit is refused whole.
        field->insertText(c.typed.c_str());
        // Editing is ended before the text is read back from the edit box.
        field->resignFirstResponder();
        EXPECT_EQ(std::string(gift->getField()->getText()), c.kept);
        gift->onBackClicked(nullptr);
        // openGiftCode opens the settings anew for each case, so the old settings popup must go as
        // well.
        if (auto* settings = topPopup<SettingsPopupLayer>()) settings->onCloseButton();
        settle();
    }
}

}  // namespace
