/*
 * Checks the daily check-in popup, first through the pure function that picks a day's look and
 * then on the popup itself. The player's total and daily counts decide everything shown: which day
 * is today, which days are ticked and the number in the label. Claims go through a loopback
 * server, where a test notes the number of frames, presses a day and either finds the request sent
 * since then or finds that nothing was sent. The reply changes the player's counts, and the open
 * popup has to follow.
 */
#include <gtest/gtest.h>

#include "data/quests/DailyRewardCache.h"
#include "framework/ui/MILabelTTF.h"
#include "game/screens/other/SettingsScreenTestSupport.h"
#include "protocol/account/ProtocolClaimDailyReward.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenTags.h"
#include "screens/main/ScreenSeams.h"
#include "screens/other/DailyRewardPopupLayer.h"
#include "screens/other/DailyRewardTableView.h"

namespace {

class DailyRewardPopupLayerTest : public SettingsScreenTest
{
protected:
    // Reward icons are sized against the theme's frame: the plain small frame would make them
    // several times their place.
    DailyRewardPopupLayer* openCheckIn(int32_t totalCheck, int32_t dailyCheck)
    {
        // Both counts must be on the player before the popup is shown, because its label and ticks
        // come from them.
        player()->setTotalCheckCount(totalCheck);
        player()->setDailyCheckCount(dailyCheck);
        EXPECT_TRUE(ScreenSeams::showPopup(ScreenNames::kDailyRewardPopupLayer));
        settle();
        return topPopup<DailyRewardPopupLayer>();
    }

    // The widget of the kind for day index k (0 based), null when it is not there.
    static CCNode* widget(DailyRewardPopupLayer* popup, int k, int kind)
    {
        // Five days to a row: k = 7 is row 1, place 2, found under kind + 2. The tag ranges of two
        // kinds must therefore lie at least five apart.
        CCTableViewCell* row = popup->getTable()->cellAtIndex(static_cast<unsigned int>(k / 5));
        return row != nullptr ? row->getChildByTag(kind + k % 5) : nullptr;
    }
    // A claimed day needs both the tick and the shade; one without the other counts as not ticked.
    static bool ticked(DailyRewardPopupLayer* popup, int k)
    {
        return widget(popup, k, ScreenTag::kDailyRewardTick) != nullptr &&
               widget(popup, k, ScreenTag::kDailyRewardShade) != nullptr;
    }
    static std::string countText(DailyRewardPopupLayer* popup) { return popup->getCountLabel()->getString(); }
};

TEST_F(DailyRewardPopupLayerTest, EachDayShowsItsStateAndOnlyThePlacesPastTheEndStayEmpty)
{
    // The index counts from 0 and the total from 1, so with a total of 3 today is index 2. A daily
    // count of 1 means today's reward is still open, 0 that it is claimed.
    struct Case
    {
        int index, total, daily;
        const char* background;
        bool ticked;
    };
    // Seven rewards; day 3 is today.
    const Case cases[] = {
        {0, 3, 1, "bg_table_item_3.png", true},   // earlier
        {2, 3, 1, "bg_table_item_4.png", false},  // today, open
        {2, 3, 0, "bg_table_item_3.png", true},   // today, claimed
        {3, 3, 1, "bg_table_item_3.png", false},  // later
        {7, 3, 1, "bg_table_item_3.png", false},  // past the end
        {0, 1, 1, "bg_table_item_4.png", false},  // the very first day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Needs no popup; the last argument is the number of rewards, which makes index 7 the
        // first place past the end.
        const DailyRewardTableView::ItemState state = DailyRewardTableView::stateOf(c.index, c.total, c.daily, 7);
        EXPECT_STREQ(state.background, c.background);
        EXPECT_EQ(state.ticked, c.ticked);
    }

    DailyRewardPopupLayer* popup = openCheckIn(3, 1);
    ASSERT_NE(popup, nullptr);
    snapshot("daily-reward");
    // Today is not counted while its reward is open: total 3 less daily 1 gives 2.
    EXPECT_EQ(countText(popup), "Days checked in: 2");
    EXPECT_TRUE(ticked(popup, 0));
    EXPECT_TRUE(ticked(popup, 1));
    EXPECT_FALSE(ticked(popup, 2));
    EXPECT_FALSE(ticked(popup, 3));
    // The second row holds two rewards, then three plain places without icons.
    ASSERT_EQ(DailyRewardCache::sharedDailyRewardCache()->getRewards()->count(), 7u);
    // Index 6 is the seventh and last reward, in the second place of the second row.
    EXPECT_NE(widget(popup, 6, ScreenTag::kDailyRewardIcon), nullptr);
    for (int k = 7; k < 10; ++k) {
        EXPECT_NE(widget(popup, k, ScreenTag::kDailyRewardBackground), nullptr);
        EXPECT_EQ(widget(popup, k, ScreenTag::kDailyRewardIcon), nullptr);
        EXPECT_FALSE(ticked(popup, k));
    }
}

TEST_F(DailyRewardPopupLayerTest, OnlyTodaysOpenRewardIsClaimedAndThenShowsTicked)
{
    // A total of 1 makes index 0 today and index 1 a later day.
    DailyRewardPopupLayer* popup = openCheckIn(1, 1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(countText(popup), "Days checked in: 0");
    // Counted once the popup is open, so whatever opening it sent does not blur the check that a
    // press sends nothing.
    const size_t before = server.frames().size();
    press(widget(popup, 1, ScreenTag::kDailyRewardBackground));  // a later day
    EXPECT_EQ(server.frames().size(), before);

    press(widget(popup, 0, ScreenTag::kDailyRewardBackground));
    const LoopbackServer::Frame claim = expectRequest(before, ProtocolClaimDailyReward::kCode);
    // This reply lists no reward, yet the reward popup must show one.
    answer(claim, Wire().i32(0));
    settle();
    RewardPopupLayer* reward = topPopup<RewardPopupLayer>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getShownCount(), 1);
    // The claim takes the daily count from 1 to 0 while the total stays 1, so the label moves from
    // 1 - 1 = 0 to 1 - 0 = 1.
    EXPECT_EQ(player()->getDailyCheckCount(), 0);
    EXPECT_EQ(countText(popup), "Days checked in: 1");
    EXPECT_TRUE(ticked(popup, 0));

    // Claimed now: touching it again sends nothing.
    reward->onOkClicked(nullptr);
    settle();
    // A new mark is needed because the claim itself added a frame.
    const size_t after = server.frames().size();
    press(widget(popup, 0, ScreenTag::kDailyRewardBackground));
    EXPECT_EQ(server.frames().size(), after);
}

TEST_F(DailyRewardPopupLayerTest, AClaimTheServerSaysWasMadeShowsTickedWithAToast)
{
    // With a total of 2, today is index 1.
    DailyRewardPopupLayer* popup = openCheckIn(2, 1);
    ASSERT_NE(popup, nullptr);
    const size_t before = server.frames().size();
    press(widget(popup, 1, ScreenTag::kDailyRewardBackground));
    // Error 20019 is handled as a claim already made: the day is ticked like a fresh one, but no
    // reward popup opens.
    answerError(expectRequest(before, ProtocolClaimDailyReward::kCode), 20019);
    EXPECT_EQ(toastText(), text("claimed"));
    EXPECT_EQ(topPopup<RewardPopupLayer>(), nullptr);
    EXPECT_TRUE(ticked(popup, 1));
}

}  // namespace
