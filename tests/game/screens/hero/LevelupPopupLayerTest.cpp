/*
 * Exercises the level-up popup on the plain main layer: one test reads back its texts, the other
 * checks that a tap closes it.
 */
#include <gtest/gtest.h>

#include "game/screens/hero/LeafScreenTestSupport.h"
#include "screens/GameScreens.h"
#include "screens/hero/LevelupPopupLayer.h"

namespace {

class LevelupPopupLayerTest : public LeafScreenTest
{
protected:
    void SetUp() override
    {
        LeafScreenTest::SetUp();
        // Must follow the base set-up, which puts the main layer on stage; the base TearDown takes
        // the registration back.
        registerGameScreens();
    }
};

TEST_F(LevelupPopupLayerTest, ComparesLevelAndSkillPointsBeforeAndAfter)
{
    ScreenSeams::showLevelupPopup(3, 5, 2, 2);
    tick();
    auto* popup = popupOf<LevelupPopupLayer>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTag(), LevelupPopupLayer::kTag);
    snapshot("levelup-popup");
    const std::vector<std::string> texts = textsOf(popup);
    const std::string level = std::string(getString("hero_level")) + ":3";
    const std::string points = std::string(getString("skill_point")) + ":2";
    ASSERT_EQ(texts, (std::vector<std::string>{level, "5", points, "2"}));
}

TEST_F(LevelupPopupLayerTest, AnyTapClosesIt)
{
    // The first point lies near the bottom-left corner, the second in the middle, so closing does
    // not depend on hitting a particular spot.
    for (const auto& [x, y] : {std::pair{0.05f, 0.05f}, std::pair{0.5f, 0.5f}}) {
        ScreenSeams::showLevelupPopup(1, 2, 0, 1);
        tick();
        ASSERT_NE(popupOf<LevelupPopupLayer>(), nullptr);
        tapAt(x, y);
        tick();
        EXPECT_EQ(popupOf<LevelupPopupLayer>(), nullptr) << x << "," << y;
    }
}

}  // namespace
