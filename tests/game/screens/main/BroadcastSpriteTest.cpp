/*
 * Shows broadcast texts through ScreenSeams::showBroadcast and reads the banner back from the
 * running scene by its tag. The fixture enters a plain screen before it registers the game
 * screens, and time moves only as a test steps it.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "game/screens/main/MainScreenTestSupport.h"
#include "screens/GameScreens.h"
#include "screens/main/BroadcastSprite.h"
#include "support/ScreenSnapshot.h"

namespace {

class BroadcastSpriteTest : public MainScreenTest
{
protected:
    void SetUp() override
    {
        MainScreenTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it must be checked
        // before a screen is entered.
        if (HasFatalFailure()) return;
        screen = enterPlainScreen();
        registerGameScreens();
    }

    BroadcastSprite* banner()
    {
        return dynamic_cast<BroadcastSprite*>(
            director->getRunningScene()->getChildByTag(BroadcastSprite::kTag));
    }

    // An empty string means no banner or a banner without a label.
    std::string shown()
    {
        BroadcastSprite* sprite = banner();
        return sprite != nullptr && sprite->getLabel() != nullptr ? sprite->getLabel()->getString() : "";
    }

    PlainMainLayer* screen = nullptr;
};

TEST_F(BroadcastSpriteTest, ATextFadesInStaysAndLeavesAndASecondReplacesItAtOnce)
{
    ScreenSeams::showBroadcast("Barrack level 3 finished");
    BroadcastSprite* first = banner();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getZOrder(), BroadcastSprite::kZOrder);
    EXPECT_EQ(shown(), "Barrack level 3 finished");
    EXPECT_EQ(first->getLabel()->getOpacity(), 0);
    stepUntil([&] { return first->getLabel()->getOpacity() == 255; });
    EXPECT_EQ(first->getLabel()->getOpacity(), 255);
    tick();
    writeScreenSnapshot("broadcast_banner");

    // The second text cuts the first at once and runs its own full time.
    ScreenSeams::showBroadcast("You are under attack");
    EXPECT_EQ(banner(), first);
    EXPECT_EQ(shown(), "You are under attack");
    EXPECT_EQ(first->getLabel()->getOpacity(), 0);
    ASSERT_NE(first->getChildren(), nullptr);
    // Three children again means that the first text's nodes are gone and not stacked under the
    // new ones.
    EXPECT_EQ(first->getChildren()->count(), 3u);
    // 60 * 2.4 is 144 ticks with the text still up; 12 more, 156 in all, must clear it.
    for (int i = 0; i < 60 * 2.4; ++i) tick();
    EXPECT_EQ(shown(), "You are under attack");
    for (int i = 0; i < 12; ++i) tick();
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(first->getChildren() == nullptr || first->getChildren()->count() == 0);
}

TEST_F(BroadcastSpriteTest, ALongTextWrapsInsideTheWingAndFormatsAreShownAsTheyStand)
{
    // The 300 letters hold no space, so wrapping has to break inside a word.
    const std::string text = "%s%n%d " + std::string(300, 'w');
    ScreenSeams::showBroadcast(text.c_str());
    ASSERT_NE(banner(), nullptr);
    EXPECT_EQ(shown(), text);
    const float wing = banner()->getWing()->boundingBox().size.width;
    EXPECT_LE(banner()->getLabel()->getContentSize().width, wing);
}

}  // namespace
