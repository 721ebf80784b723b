/*
 * Checks that the city's building popups can be made from a class name and a building id, without
 * showing them. Each pair of a table goes through ScreenSeams::createPopup and the result is
 * recognised by its tag, while ids that don't fit and a missing troop must give null. The screens
 * are registered before the first name is looked up.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "framework/ui/MIPopupLayer.h"
#include "game/screens/city/CityBuildingTestSupport.h"
#include "screens/GameScreens.h"
#include "screens/city/buildings/MyCityResourcePopupLayer.h"
#include "screens/city/troops/TroopTrainPopupLayer.h"

namespace {

class CityBuildingScreensTest : public CityBuildingTest
{
};

TEST_F(CityBuildingScreensTest, EachBuildingPopupIsReachedByItsClassName)
{
    registerWatchedGameScreens();
    struct Case
    {
        const char* name;
        int32_t value;
        // The tag goes with the popup's class, not the building: ids 1 and 4 both give 3200000,
        // while id 9 gives 4300000 or 7000000 depending on the name.
        int tag;
    } cases[] = {
        {"MyCityResourcePopupLayer", 1, 3200000},      {"MyCityResourcePopupLayer", 4, 3200000},
        {"MyCityDefenceCenterPopupLayer", 2, 4400000}, {"MyCityAcademyPopupLayer", 7, 3700000},
        {"MyCityStorageHousePopupLayer", 8, 3600000},  {"MyCityBarrackPopupLayer", 9, 4300000},
        {"MyCityHospitalPopupLayer", 10, 4500000},     {"MyCityHallOfWarPopupLayer", 11, 4700000},
        {"MyCityWorkerPopupLayer", 9, 7000000},
    };
    for (const Case& c : cases) {
        MIPopupLayer* popup = ScreenSeams::createPopup(c.name, c.value);
        ASSERT_NE(popup, nullptr) << c.name;
        EXPECT_EQ(popup->getTag(), c.tag) << c.name;
    }
    // Ids of other buildings and a missing troop make nothing.
    EXPECT_EQ(ScreenSeams::createPopup("MyCityResourcePopupLayer", 2), nullptr);
    EXPECT_EQ(ScreenSeams::createPopup("MyCityWorkerPopupLayer", 7), nullptr);
    EXPECT_EQ(ScreenSeams::createPopup("TroopTrainPopupLayer", 0, nullptr), nullptr);
    // The cast gives null for no popup as well as for one of another class, so the assertion below
    // catches both.
    auto* train = dynamic_cast<TroopTrainPopupLayer*>(
        ScreenSeams::createPopup("TroopTrainPopupLayer", 1, TroopCache::sharedTroopCache()->getTroop(6)));
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(train->getMode(), 1);
}

}  // namespace
