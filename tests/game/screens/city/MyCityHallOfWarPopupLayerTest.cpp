#include <gtest/gtest.h>

#include <string>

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
    tapButton(hall, "city_camp");
    LoopbackServer::Frame query = nextFrame(before);
    EXPECT_EQ(query.payload, expectedRequestBytes(ProtocolReinforcementQuery::kCode));
    EXPECT_TRUE(hall->getMainPage()->isVisible());
    answerError(query, 20009);
    EXPECT_TRUE(hall->getMainPage()->isVisible());
    EXPECT_FALSE(hall->getCampPage()->isVisible());
    // ...and says the request failed.
    EXPECT_TRUE(boxShows(-1, text("error_unknown")));
    removeMessageBoxes(screen);

    // One group with a unit of 4 and one of 0: only the first is listed.
    before = server.frames().size();
    tapButton(hall, "city_camp");
    query = nextFrame(before);
    answer(query, Wire().i32(1).i32(2).i64(9).str("ally").i32(1).i32(4).i64(9).str("ally").i32(2).i32(0));
    EXPECT_FALSE(hall->getMainPage()->isVisible());
    EXPECT_TRUE(hall->getCampPage()->isVisible());
    EXPECT_TRUE(hall->getCampBackground()->isVisible());
    EXPECT_EQ(hall->getCampPage()->getUnits()->count(), 1u);
    snapshot("hall_of_war_camp");

    tapButton(hall, "main_page");
    EXPECT_TRUE(hall->getMainPage()->isVisible());
    EXPECT_FALSE(hall->getCampPage()->isVisible());
}

}  // namespace
