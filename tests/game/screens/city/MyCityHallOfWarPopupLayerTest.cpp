/*
 * Drives the hall of war popup through its two tabs against a loopback server and checks which
 * page is visible and how the tab words are coloured. Both tests set up the screens and building
 * level first, then open the popup on its main page. Tapping the camp tab sends a query, and the
 * test plays the server by answering that captured frame, so the checks follow the reply and not
 * just the tap.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "game/screens/city/CityBuildingTestSupport.h"
#include "protocol/alliance/ProtocolReinforcementQuery.h"
#include "screens/GameScreens.h"
#include "screens/city/war/MyCityHallOfWarDetailLayer.h"
#include "screens/city/war/MyCityHallOfWarPopupLayer.h"
#include "screens/city/war/MyCityHallOfWarReinforcementLayer.h"

namespace {

class MyCityHallOfWarPopupLayerTest : public CityBuildingTest
{
};

TEST_F(MyCityHallOfWarPopupLayerTest, TheCampTabShowsOnlyAfterTheServerAnswered)
{
    registerWatchedGameScreens();
    setBuildingLevel(11, 1);
    MyCityHallOfWarPopupLayer* hall = open(MyCityHallOfWarPopupLayer::create());
    EXPECT_TRUE(hall->getMainPage()->isVisible());
    EXPECT_FALSE(hall->getCampPage()->isVisible());
    snapshot("hall_of_war");

    // A refused query leaves the main page.
    size_t before = server.frames().size();
    // The frame count is taken before the tap, so nextFrame(before) yields the query this tap
    // caused and not an earlier one.
    tapButton(hall, "city_camp");
    LoopbackServer::Frame query = nextFrame(before);
    EXPECT_EQ(query.payload, expectedRequestBytes(ProtocolReinforcementQuery::kCode));
    EXPECT_TRUE(hall->getMainPage()->isVisible());
    answerError(query, 20009);
    EXPECT_TRUE(hall->getMainPage()->isVisible());
    EXPECT_FALSE(hall->getCampPage()->isVisible());
    // ...without a word.
    EXPECT_FALSE(boxShows(-1, text("error_unknown")));

    // One group with a unit of 4 and one of 0: only the first is listed.
    before = server.frames().size();
    tapButton(hall, "city_camp");
    query = nextFrame(before);
    // Read as 1 group holding 2 rows, each opening with id 9 and "ally": the first row ends in 1,
    // 4 and the second in 2, 0. The zero row is dropped, hence the count of 1 below.
    answer(query, Wire().i32(1).i32(2).i64(9).str("ally").i32(1).i32(4).i64(9).str("ally").i32(2).i32(0));
    EXPECT_FALSE(hall->getMainPage()->isVisible());
    EXPECT_TRUE(hall->getCampPage()->isVisible());
    EXPECT_TRUE(hall->getCampBackground()->isVisible());
    EXPECT_EQ(hall->getCampPage()->getUnits()->count(), 1u);
    snapshot("hall_of_war_camp");

    // Going back is checked straight after the tap, with no reply given.
    tapButton(hall, "main_page");
    EXPECT_TRUE(hall->getMainPage()->isVisible());
    EXPECT_FALSE(hall->getCampPage()->isVisible());
}

TEST_F(MyCityHallOfWarPopupLayerTest, TheChosenTabReadsInGoldAndTheOtherInWhite)
{
    registerWatchedGameScreens();
    setBuildingLevel(11, 1);
    MyCityHallOfWarPopupLayer* hall = open(MyCityHallOfWarPopupLayer::create());
    // What each tab word shows now: "gold" or "white", the visible button's.
    const auto shownColour = [&](const char* key) {
        // Hidden buttons are skipped, so the first visible one with the word decides; "none" means
        // no visible match.
        for (ButtonLabelTTF* button : nodesOf<ButtonLabelTTF>(hall)) {
            if (!button->isVisible() || std::string(button->getLabel()->getString()) != text(key)) continue;
            EXPECT_NE(button->getLabel()->getShadowLabel(), nullptr) << key;
            const ccColor3B c = button->getLabel()->getColor();
            if (c.r == 255 && c.g == 204 && c.b == 17) return std::string("gold");
            if (c.r == 255 && c.g == 255 && c.b == 255) return std::string("white");
            return std::string("other");
        }
        return std::string("none");
    };
    EXPECT_EQ(shownColour("main_page"), "gold");
    EXPECT_EQ(shownColour("city_camp"), "white");
    const size_t before = server.frames().size();
    tapButton(hall, "city_camp");
    // A reply with zero groups is still enough to move the gold to the camp tab.
    answer(nextFrame(before), Wire().i32(0));
    EXPECT_EQ(shownColour("main_page"), "white");
    EXPECT_EQ(shownColour("city_camp"), "gold");
}

}  // namespace
