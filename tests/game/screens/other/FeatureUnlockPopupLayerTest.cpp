/*
 * Feeds order-complete pushes to the game screen and examines the popup that announces newly
 * unlocked features. completeStronghold carries a test from a level number to the frame after the
 * push, and the popup is then looked up by its type and judged by the sprites and texts it draws.
 * The tests rely on the sample feature data unless they download a feature_unlock.xml of their
 * own, which has to be loaded into the shared cache before the push arrives.
 */
#include <gtest/gtest.h>

#include "data/features/FeatureUnlockCache.h"
#include "data/features/FeatureUnlockLevel.h"
#include "game/screens/common/ThemeInPlace.h"
#include "game/screens/hero/LeafScreenTestSupport.h"
#include "screens/GameScreens.h"
#include "screens/other/FeatureUnlockPopupLayer.h"

namespace {

class FeatureUnlockPopupLayerTest : public LeafScreenTest
{
protected:
    void SetUp() override
    {
        LeafScreenTest::SetUp();
        registerGameScreens();
        putThemeInPlace(data->bundle.home.file("data/brennmar/"));
    }
    void TearDown() override
    {
        // The screens are unregistered while the base fixture is still up, the reverse of the
        // order in SetUp.
        unregisterGameScreens();
        LeafScreenTest::TearDown();
    }

    // The order-complete push for the stronghold (building 0) reaching the level.
    void completeStronghold(int32_t level)
    {
        // Only the last field varies, the level reached. The helper gives up its reference to the
        // push once the screen has handled it. A failed ASSERT_NE here leaves just this helper, so
        // callers still check for the popup themselves.
        MIProtocol* push = decodePush(51002, Wire().i32(0).i32(11).i32(0).i32(level));
        ASSERT_NE(push, nullptr);
        screen->handleNotify(push);
        push->release();
        tick();
    }

    // Puts the sprites of several images into one list, in the order of the names. An image drawn
    // twice counts twice and one not drawn adds nothing, so the size is the total number of
    // pictures.
    static std::vector<CCSprite*> pictures(CCNode* popup, const std::vector<const char*>& images)
    {
        std::vector<CCSprite*> found;
        for (const char* image : images) {
            for (CCSprite* sprite : spritesWith(popup, image)) found.push_back(sprite);
        }
        return found;
    }
};

TEST_F(FeatureUnlockPopupLayerTest, OrderCompletingAtAnUnlockingLevelShowsOnePicturePerFeature)
{
    // The sample data unlocks nothing at level 1, so the same push must pass without a popup
    // there. Level 2 unlocks two features.
    completeStronghold(1);
    EXPECT_EQ(popupOf<FeatureUnlockPopupLayer>(), nullptr);

    completeStronghold(2);
    auto* popup = popupOf<FeatureUnlockPopupLayer>();
    ASSERT_NE(popup, nullptr);
    snapshot("feature-unlock-popup");
    EXPECT_EQ(pictures(popup, {"feature_campaign.png", "feature_gear.png"}).size(), 2u);
    // There is one shine per feature, while the banner checked below appears once however many
    // features there are.
    EXPECT_EQ(spritesWith(popup, "shine_orange.png").size(), 2u);
    EXPECT_TRUE(shows(popup, "Campaign"));
    EXPECT_TRUE(shows(popup, "Gear"));
    EXPECT_EQ(spritesWith(popup, "text_feature_unlocked.png").size(), 1u);
}

TEST_F(FeatureUnlockPopupLayerTest, TapsInTheFirstTwoSecondsAreIgnored)
{
    completeStronghold(3);
    ASSERT_NE(popupOf<FeatureUnlockPopupLayer>(), nullptr);
    // The first tap comes at once and the second a little after one second; both must leave the
    // popup open. The last tap, past two seconds, hits the same point as the second, so only the
    // elapsed time can explain why it closes the popup.
    tapAt(0.5f, 0.5f);
    tick(1.0);
    tapAt(0.1f, 0.9f);
    tick();
    ASSERT_NE(popupOf<FeatureUnlockPopupLayer>(), nullptr);
    tick(1.0);
    tapAt(0.1f, 0.9f);
    tick();
    EXPECT_EQ(popupOf<FeatureUnlockPopupLayer>(), nullptr);
}

TEST_F(FeatureUnlockPopupLayerTest, ThreeFeaturesMakeOneCentredRowAtTheFirstPicturesWidth)
{
    data->bundle.download("feature_unlock.xml",
                          "<feature_unlock share_stronghold_level=\"6\" rate_stronghold_level=\"5\" "
                          "bind_account_stronghold_level=\"4\"><feature_unlock_level building_id=\"0\" level=\"3\">"
                          "<feature_unlock image=\"feature_alliance.png\" name=\"Alliance\" feature=\"alliance\"/>"
                          "<feature_unlock image=\"feature_casino.png\" name=\"Casino\" feature=\"casino\"/>"
                          "<feature_unlock image=\"feature_gear.png\" name=\"Gear\" feature=\"gear\"/>"
                          "</feature_unlock_level></feature_unlock>");
    // The push looks its level up in the cache, so the new file has to be loaded before it; a
    // result of 1 means that it was read.
    ASSERT_EQ(FeatureUnlockCache::sharedFeatureUnlockCache()->load(), 1);
    completeStronghold(3);
    auto* popup = popupOf<FeatureUnlockPopupLayer>();
    ASSERT_NE(popup, nullptr);
    std::vector<CCSprite*> shines = spritesWith(popup, "shine_orange.png");
    ASSERT_EQ(shines.size(), 3u);
    const float w = popup->getContentSize().width;
    // The content size ignores scaling, so it is multiplied by the scale to get the width as
    // drawn.
    const float first = shines[0]->getContentSize().width * shines[0]->getScaleX();
    // The first picture (a square) at height 0.2 of the screen.
    EXPECT_NEAR(first, 0.2f * kHeight, 1.0f);
    for (size_t i = 1; i < shines.size(); ++i) {
        // Neighbouring centres lie one picture width plus a gap of 0.02 of the popup's width
        // apart: with a popup 1000 wide and pictures 100 wide, that is 120.
        EXPECT_NEAR(shines[i]->getPositionX() - shines[i - 1]->getPositionX(), first + 0.02f * w, 0.5f);
    }
    // In a centred row of three, the midpoint between the outer centres is the middle of the
    // popup.
    EXPECT_NEAR((shines[0]->getPositionX() + shines[2]->getPositionX()) / 2, w / 2, 0.5f);

    EXPECT_EQ(pictures(popup, {"feature_alliance.png", "feature_casino.png", "feature_gear.png"}).size(), 3u);
    EXPECT_TRUE(shows(popup, "Casino"));
}

// A downloaded file may give a feature no picture, or a level no feature: the popup shows the name
// alone, or the banner alone, and closes as usual.
TEST_F(FeatureUnlockPopupLayerTest, AFeatureWithoutAPictureShowsItsNameAndALevelWithoutFeaturesTheBanner)
{
    data->bundle.download("feature_unlock.xml",
                          "<feature_unlock share_stronghold_level=\"6\" rate_stronghold_level=\"5\" "
                          "bind_account_stronghold_level=\"4\">"
                          "<feature_unlock_level building_id=\"0\" level=\"3\">"
                          "<feature_unlock image=\"\" name=\"Rally\" feature=\"rally\"/></feature_unlock_level>"
                          "<feature_unlock_level building_id=\"0\" level=\"4\"></feature_unlock_level>"
                          "</feature_unlock>");
    ASSERT_EQ(FeatureUnlockCache::sharedFeatureUnlockCache()->load(), 1);
    // Level 3 has one feature without a picture, which still gets its shine and name. Level 4 has
    // no feature, hence no shine, and the null name skips the text check.
    const struct
    {
        int32_t level;
        size_t shines;
        const char* name;
    } cases[] = {{3, 1, "Rally"}, {4, 0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        completeStronghold(c.level);
        auto* popup = popupOf<FeatureUnlockPopupLayer>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(spritesWith(popup, "text_feature_unlocked.png").size(), 1u);
        EXPECT_EQ(spritesWith(popup, "shine_orange.png").size(), c.shines);
        if (c.name != nullptr) {
            EXPECT_TRUE(shows(popup, c.name));
        }
        // The close handler is called directly, so the two seconds in which taps are ignored need
        // not pass. The popup has to be gone before the next push, or the next round could find
        // the old one; the check after the wait catches a popup that never closes.
        popup->onCloseButton();
        stepUntil([&] { return popupOf<FeatureUnlockPopupLayer>() == nullptr; });
        EXPECT_EQ(popupOf<FeatureUnlockPopupLayer>(), nullptr);
    }
    // A feature without a picture must not be recorded as a picture that could not be found.
    EXPECT_TRUE(takeMissingPictures().empty());
}

}  // namespace
