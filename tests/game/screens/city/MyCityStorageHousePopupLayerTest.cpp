/*
 * Tests which labels of the storage house follow the second tick and which wait for a data
 * refresh. Stocks and effects are changed while the popup is open. After a tick the stocks must be
 * new and the protections old, and after the refresh the protections must match the player too.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/screens/city/CityBuildingTestSupport.h"
#include "screens/city/buildings/MyCityStorageHousePopupLayer.h"

namespace {

class MyCityStorageHousePopupLayerTest : public CityBuildingTest
{
};

TEST_F(MyCityStorageHousePopupLayerTest, TheTickMovesTheStocksOnlyAndARefreshMovesEverything)
{
    setBuildingLevel(8, 1);
    addEffect(7, 100000);  // food capacity
    addEffect(5, 100000);  // ore capacity
    addEffect(12, 300);
    addEffect(11, 200);
    setResource(800001, 1000);
    setResource(800003, 500);
    MyCityStorageHousePopupLayer* popup = open(MyCityStorageHousePopupLayer::create());
    EXPECT_EQ(std::string(popup->getFoodStockLabel()->getString()), "1000");
    // The protections at opening are kept as text, to be compared again after the tick.
    const std::string foodProtection = std::to_string(player()->getFoodProtection());
    const std::string oreProtection = std::to_string(player()->getOreProtection());
    EXPECT_EQ(std::string(popup->getFoodProtectionLabel()->getString()), foodProtection);
    EXPECT_EQ(std::string(popup->getOreStockLabel()->getString()), "500");
    EXPECT_EQ(std::string(popup->getOreProtectionLabel()->getString()), oreProtection);
    snapshot("storage_house");

    setResource(800001, 1500);
    setResource(800003, 700);
    // Effects and stocks change together before a single tick, so any protection label the tick
    // rewrote would show up.
    addEffect(12, 900);
    addEffect(11, 800);
    popup->updateBySecond();
    EXPECT_EQ(std::string(popup->getFoodStockLabel()->getString()), "1500");
    EXPECT_EQ(std::string(popup->getOreStockLabel()->getString()), "700");
    EXPECT_EQ(std::string(popup->getFoodProtectionLabel()->getString()), foodProtection);
    EXPECT_EQ(std::string(popup->getOreProtectionLabel()->getString()), oreProtection);
    popup->updateByData();
    EXPECT_EQ(std::string(popup->getFoodProtectionLabel()->getString()), std::to_string(player()->getFoodProtection()));
    EXPECT_EQ(std::string(popup->getOreProtectionLabel()->getString()), std::to_string(player()->getOreProtection()));
    // Proves that the effect really changed the food protection. If it had not, the unchanged
    // label after the tick would say nothing.
    EXPECT_NE(std::string(popup->getFoodProtectionLabel()->getString()), foodProtection);
}

}  // namespace
