#include <gtest/gtest.h>

#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "game/screens/other/WonderScreensTestSupport.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/other/NobleTitlePopupLayer.h"

namespace {

using NobleTitlePopupLayerTest = WonderScreenTest;

TEST_F(NobleTitlePopupLayerTest, TheBarIsTheShareOfTheWayFromTheReachedToTheNextRequirementInFractions)
{
    const struct
    {
        int32_t prestige, reached, next;
        float percentage;
    } cases[] = {
        {100, 100, 150, 0},          // exactly at a requirement
        {125, 100, 150, 50},         // half way
        {101, 100, 400, 1.0f / 3},   // a third of one per cent, not rounded away
        {100, 100, 100, 100},        // two levels of one requirement: nothing left to earn
        {120, 100, 50, -40},         // a next level placed below by a downloaded file's numbers:
        {160, 150, 140, -100},       // the bar draws nothing below 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prestige);
        EXPECT_FLOAT_EQ(NobleTitlePopupLayer::progressPercentage(c.prestige, c.reached, c.next), c.percentage);
    }
}

TEST_F(NobleTitlePopupLayerTest, ShowsTheLevelReachedTheWayToTheNextAndTheCounters)
{
    // The sample levels: Knight from 0 (one effect), Baron from 100 (two), Count from 250 (two).
    const struct
    {
        int32_t prestige;
        const char* name;
        const char* progress;
        float percentage;
        int currentEffects, nextEffects;
        bool next;
    } cases[] = {
        {0, "Knight", "0/100", 0, 1, 2, true},
        {100, "Baron", "100/250", 0, 2, 2, true},
        {175, "Baron", "175/250", 50, 2, 2, true},
        {250, "Count", "250", 100, 2, 0, false},
        {9999, "Count", "9999", 100, 2, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prestige);
        player()->setPrestige(c.prestige);
        player()->setHeroCaptureCount(3);
        player()->setHeroExecuteCount(1);
        player()->setHeroBeCapturedCount(4);
        player()->setHeroBeExecutedCount(2);
        ASSERT_TRUE(ScreenSeams::showPopup(ScreenNames::kNobleTitlePopupLayer));
        settle();
        auto* popup = topPopup<NobleTitlePopupLayer>();
        ASSERT_NE(popup, nullptr);
        if (c.prestige == 175) snapshot("noble-title");
        if (c.prestige == 250) snapshot("noble-title-top");
        EXPECT_TRUE(shows(popup, c.name));
        EXPECT_EQ(std::string(popup->getProgressLabel()->getString()), c.progress);
        EXPECT_FLOAT_EQ(popup->getProgressBar()->getPercentage(), c.percentage);
        EXPECT_EQ(popup->getCurrentEffectCount(), c.currentEffects);
        EXPECT_EQ(popup->getNextEffectCount(), c.nextEffects);
        EXPECT_EQ(popup->getNextLevelLabel() != nullptr, c.next);
        // Each line of the current title's effects stands 0.06534 below the one before, however many.
        if (c.next && popup->getNextLevelLabel() != nullptr) {
            const float y = 0.36815f - 0.06534f * static_cast<float>(c.currentEffects + 1);
            EXPECT_NEAR(popup->getNextLevelLabel()->getPositionY(), y * popup->getContentSize().height, 0.5f);
        }
        // The effects show the level's own values, not the bare type.
        if (c.prestige == 175) {
            EXPECT_TRUE(shows(popup, text("troop_size") + ":+200"));
            EXPECT_TRUE(shows(popup, text("troop_size") + ":+300"));
        }
        for (const std::string& counter : {text("hero_capture_count") + ":3", text("hero_execute_count") + ":1",
                                           text("hero_be_captured_count") + ":4", text("hero_be_executed_count") + ":2"})
            EXPECT_TRUE(shows(popup, counter)) << counter;
        popup->onCloseButton();
        settle();
    }
}

}  // namespace
