/*
 * Checks the popup shown while the hero is held captive: its ransom, the rescue request, the
 * escape countdown and the search for the captor's city. The set-up creates a captor and marks the
 * hero as captured at the current time; openCaptive() then hands the captor to the popup. Tests
 * that need other prisoner parameters download a document and reload the shared instance before
 * opening the popup. Replies come from the loopback server, as successes or error codes.
 */
#include <gtest/gtest.h>

#include "data/city/PrisonerParam.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "game/screens/hero/HeroScreenTestSupport.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenTags.h"
#include "screens/hero/PlayerInPrisonPopupLayer.h"

namespace {

class PlayerInPrisonPopupLayerTest : public HeroScreenTest
{
protected:
    void SetUp() override
    {
        HeroScreenTest::SetUp();
        // Leaves captor null when the base set-up failed, which is why TearDown() tests it before
        // the release.
        if (HasFatalFailure()) return;
        captor = Player::create();
        captor->setName(CCString::create("Bjorn"));
        captor->setCityY(40);
        captor->setCityX(12);
        hero()->setCaptured(true);
        // The countdown starts from this time, so a popup opened right away shows the full escape
        // time.
        hero()->setCaptureTime(currentTimeMillis());
    }
    void TearDown() override
    {
        // The fixture holds its own reference to the captor from create() and gives it up here,
        // before the base takes down the stage.
        if (captor != nullptr) captor->release();
        HeroScreenTest::TearDown();
    }

    PlayerInPrisonPopupLayer* openCaptive(Player* holder)
    {
        return open<PlayerInPrisonPopupLayer>(ScreenNames::kPlayerInPrisonPopupLayer, 0, holder);
    }

    // Asks for the rescue and confirms it; the request the server received.
    LoopbackServer::Frame confirmRescue(PlayerInPrisonPopupLayer* popup)
    {
        // The frame count is taken before the prompt is confirmed, so the frame returned is the
        // rescue request itself.
        const size_t before = server.frames().size();
        tapButton(popup, "rescue");
        answerBox(1001, ScreenTag::kRescuePrompt);
        return frameAfter(before);
    }

    Player* captor = nullptr;
};

TEST_F(PlayerInPrisonPopupLayerTest, AnnouncesTheRansomByIntegerDivision)
{
    data->bundle.download("prisoner_param.xml",
                          "<prisoner_param execute_time_base=\"86400000\" escape_time=\"259200000\" "
                          "captured_troop_size_ratio_penalty=\"200\" rescue_cost_denominator=\"3\"/>");
    // Unloading first drops the values read in the set-up, so the popup works with the downloaded
    // ones.
    PrisonerParam::sharedPrisonerParam()->unload();
    ASSERT_EQ(PrisonerParam::sharedPrisonerParam()->load(), 1);
    hero()->setLevel(10);
    PlayerInPrisonPopupLayer* popup = openCaptive(captor);
    ASSERT_NE(popup, nullptr);
    snapshot("captive_hero");
    // At level 10 a denominator of 3 gives a whole 33: the fraction is cut off, and the prompt
    // below must announce the same number.
    EXPECT_EQ(PlayerInPrisonPopupLayer::ransom(), 33);
    tapButton(popup, "rescue");
    EXPECT_TRUE(boxShows(ScreenTag::kRescuePrompt, safeFormat(text("prisoner_rescue_prompt").c_str(), 33)))
        << testing::PrintToString(boxTexts(ScreenTag::kRescuePrompt));
    EXPECT_TRUE(showsText(popup, safeFormat("%s:%s", text("capturer").c_str(), "Bjorn")));
    // The downloaded penalty of 200 appears as 20.0, so the parameter counts in tenths of the unit
    // shown.
    EXPECT_TRUE(showsText(popup, safeFormat(text("capture_effect_info").c_str(), 20.0)));
}

// The parameters are a download: a denominator of 0 must not divide the prompt's ransom by zero.
TEST_F(PlayerInPrisonPopupLayerTest, ADownloadedDenominatorOfZeroAnnouncesNoRansom)
{
    data->bundle.download("prisoner_param.xml",
                          "<prisoner_param execute_time_base=\"86400000\" escape_time=\"259200000\" "
                          "captured_troop_size_ratio_penalty=\"200\" rescue_cost_denominator=\"0\"/>");
    PrisonerParam::sharedPrisonerParam()->unload();
    ASSERT_EQ(PrisonerParam::sharedPrisonerParam()->load(), 1);
    hero()->setLevel(10);
    PlayerInPrisonPopupLayer* popup = openCaptive(captor);
    ASSERT_NE(popup, nullptr);
    tapButton(popup, "rescue");
    // The prompt still opens and names 0, so a zero denominator does not block the rescue button.
    EXPECT_TRUE(boxShows(ScreenTag::kRescuePrompt, safeFormat(text("prisoner_rescue_prompt").c_str(), 0)))
        << testing::PrintToString(boxTexts(ScreenTag::kRescuePrompt));
}

// A reply of 20019 is treated like success: the popup closes, the hero is free and the success
// toast appears. With 20013 the popup stays and the hero remains captive.
TEST_F(PlayerInPrisonPopupLayerTest, RescueAlreadyFreeClosesLikeASuccessAndShortGoldKeepsItOpen)
{
    const struct
    {
        int32_t error;
        bool closes;
        std::string toast;
    } cases[] = {{0, true, text("rescue_success")}, {20019, true, text("rescue_success")}, {20013, false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // An earlier case may have freed the hero, and its toast could still be on the scene; both
        // are put back so that each case is judged on its own reply.
        hero()->setCaptured(true);
        director->getRunningScene()->removeChildByTag(ToastSprite::kTag, true);
        PlayerInPrisonPopupLayer* popup = openCaptive(captor);
        ASSERT_NE(popup, nullptr);
        LoopbackServer::Frame rescue = confirmRescue(popup);
        EXPECT_EQ(rescue.payload, Wire().i32(40705).bytes());
        if (c.error == 0) {
            answer(rescue, Wire().i32(800000).i32(410));
        } else {
            fail(rescue, c.error, Wire().i32(800000).i32(410));
        }
        settle();
        EXPECT_EQ(shown<PlayerInPrisonPopupLayer>() == nullptr, c.closes);
        // The case with an empty toast leaves the toast unchecked.
        if (!c.toast.empty()) {
            EXPECT_EQ(toastText(), c.toast);
        }
        EXPECT_EQ(hero()->isCaptured(), !c.closes);
        // A popup that stayed open is closed here, or the next case would open its own on top of
        // it.
        if (!c.closes) closePopup(popup);
        settle();
    }
}

TEST_F(PlayerInPrisonPopupLayerTest, EscapeTimeCountsDownToZeroOnTheSecondTick)
{
    PlayerInPrisonPopupLayer* popup = openCaptive(captor);
    ASSERT_NE(popup, nullptr);
    const int64_t escape = PrisonerParam::sharedPrisonerParam()->getEscapeTime();
    // Builds the expected label for a remaining time in milliseconds, with the same prefix as the
    // popup.
    const auto shownAfter = [&](int64_t millis) {
        return safeFormat("%s:%s", text("escape_time_remain").c_str(), formatNumberText(millis, 0, 0, 0).c_str());
    };
    EXPECT_EQ(popup->getEscapeLabel()->getString(), shownAfter(escape));
    advance(3600);
    popup->updateBySecond();
    // The expectation uses the clock's actual distance from the capture time, not a flat 3600
    // seconds, so it follows the value the clock really has.
    EXPECT_EQ(popup->getEscapeLabel()->getString(), shownAfter(escape - (currentTimeMillis() - hero()->getCaptureTime())));
    // advance() takes seconds, hence the division. Added to the hour already passed, this goes
    // about an hour beyond the escape time, and the label must stop at zero instead of turning
    // negative.
    advance(static_cast<double>(escape) / 1000);
    popup->updateBySecond();
    EXPECT_EQ(popup->getEscapeLabel()->getString(), safeFormat("%s:%s", text("escape_time_remain").c_str(), "00:00:00"));
}

TEST_F(PlayerInPrisonPopupLayerTest, LocateAsksForTheCaptorsCityAndAFailureKeepsThePopup)
{
    PlayerInPrisonPopupLayer* popup = openCaptive(captor);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(buttonOf(popup, "rescue"), nullptr);
    EXPECT_TRUE(showsText(popup, text("capturer") + ":Bjorn"));
    const size_t before = server.frames().size();
    tapButton(popup, "locate");
    LoopbackServer::Frame query = frameAfter(before);
    EXPECT_EQ(query.code, 40601);
    fail(query, 20004);
    // Comparing the pointer shows that the same popup is still open, not a new one in its place.
    EXPECT_EQ(shown<PlayerInPrisonPopupLayer>(), popup);
}

}  // namespace
