/*
 * Checks the popup shared by the resource buildings, with the mine and the farm as the two
 * examples. Effects, worker counts, stock and troops are set on the player first, and the labels
 * are then compared with the player's own calculations. The mine test goes on through its plus
 * button to the worker query and the popup that the reply opens, and the farm test covers the
 * starving sign and the colour of the stock.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "game/screens/city/CityBuildingTestSupport.h"
#include "protocol/city/ProtocolBuildingQueryWorker.h"
#include "screens/GameScreens.h"
#include "screens/city/buildings/MyCityResourcePopupLayer.h"
#include "screens/city/buildings/MyCityWorkerPopupLayer.h"

namespace {

class MyCityResourcePopupLayerTest : public CityBuildingTest
{
protected:
    MyCityResourcePopupLayer* openResource(int32_t id)
    {
        registerWatchedGameScreens();
        // Raises the building only if it has no level yet, so a level chosen by the test is kept.
        if (player()->getBuildingLevel(id) < 1) setBuildingLevel(id, 1);
        EXPECT_TRUE(ScreenSeams::showPopup("MyCityResourcePopupLayer", id));
        settle();
        // Null if the popup is not on the screen or is of another type; callers assert on it.
        return dynamic_cast<MyCityResourcePopupLayer*>(screen->getChildByTag(MyCityResourcePopupLayer::kTag));
    }
};

TEST_F(MyCityResourcePopupLayerTest, TheMineShowsItsFiguresAndLeadsToItsWorkers)
{
    addEffect(5, 800);
    addEffect(1, 10);
    addEffect(4, 6);
    player()->setMinerCount(2);
    setBuildingLevel(1, 1);
    // The stock is filled only after the effects are in place, because the capacity read here
    // depends on them.
    setResource(800003, player()->getOreCapacity());
    MyCityResourcePopupLayer* mine = openResource(1);
    ASSERT_NE(mine, nullptr);
    // Upkeep belongs to the farm, so the mine does not create that label at all.
    EXPECT_EQ(mine->getUpkeepLabel(), nullptr);
    EXPECT_EQ(std::string(mine->getStockLabel()->getString()), std::to_string(player()->getOre()));
    EXPECT_EQ(std::string(mine->getCapacityLabel()->getString()), std::to_string(player()->getOreCapacity()));
    EXPECT_EQ(std::string(mine->getProductionLabel()->getString()),
              std::to_string(player()->getOreProductionPerHour(1)) + "/h");
    EXPECT_EQ(std::string(mine->getWorkerLabel()->getString()), text("miner") + ":2/" + std::to_string(player()->getMinerMax()));
    // At its capacity the stock shows in the full colour.
    EXPECT_EQ(mine->getStockLabel()->getColor().g, 192);
    // The plus sits right after the label, whatever its length.
    EXPECT_GT(mine->getPlusItem()->getPositionX(), mine->getWorkerLabel()->getPositionX());
    snapshot("mine");

    const size_t before = server.frames().size();
    tapOn(mine->getPlusItem());
    const LoopbackServer::Frame query = nextFrame(before);
    EXPECT_EQ(query.code, ProtocolBuildingQueryWorker::kCode);
    Wire reply;
    reply.i64(0);
    // Four entries of the same shape follow the leading number, differing only in the last value.
    for (int32_t count : {0, 0, 2, 0}) reply.i32(800001).i64(0).i32(count);
    answer(query, reply);
    settle();
    auto* workers = dynamic_cast<MyCityWorkerPopupLayer*>(screen->getChildByTag(MyCityWorkerPopupLayer::kTag));
    ASSERT_NE(workers, nullptr);
    EXPECT_EQ(workers->getBuildingId(), 1);
    // The mine is hidden behind the workers and not removed, so its pointer can still be used
    // here.
    EXPECT_FALSE(mine->isVisible());
}

TEST_F(MyCityResourcePopupLayerTest, AFarmStarvesOnlyWhenProductionIsStrictlyBelowUpkeep)
{
    // One farmer makes 120 food an hour and a swordsman eats 1. At 120 swordsmen production equals
    // upkeep and nobody starves; the 121st tips it over. Without farmers, ten are already too
    // many.
    struct Case
    {
        int32_t farmers, swordsmen;
        bool starving;
    } cases[] = {{0, 10, true}, {1, 120, false}, {1, 121, true}};
    addEffect(7, 1000);
    addEffect(1, 10);
    addEffect(6, 10);
    setResource(800001, 0);
    registerWatchedGameScreens();
    setBuildingLevel(4, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swordsmen);
        player()->setFarmerCount(c.farmers);
        // Troops from the previous round are cleared first, so the upkeep comes from this round's
        // swordsmen alone.
        player()->getTroops()->removeAllObjects();
        addTroop(1, c.swordsmen, 0);
        // 120 food a farmer, 1 a swordsman.
        ASSERT_EQ(player()->getFoodProductionPerHour(1), 120 * c.farmers);
        ASSERT_EQ(player()->getFoodUpkeep(1), c.swordsmen);
        MyCityResourcePopupLayer* farm = MyCityResourcePopupLayer::create(4);
        open(farm);
        ASSERT_NE(farm->getUpkeepLabel(), nullptr);
        EXPECT_EQ(std::string(farm->getUpkeepLabel()->getString()), "-" + std::to_string(c.swordsmen) + "/h");
        EXPECT_EQ(farm->getStarvingPicture()->isVisible(), c.starving);
        farm->updateBySecond();
        // The stock is 0 in every round, so the colour after the tick differs only through
        // production and upkeep.
        EXPECT_EQ(farm->getStockLabel()->getColor().g, c.starving ? 0 : 255);
        if (c.starving && c.farmers == 0) snapshot("farm");
        farm->onCloseButton();
        settle();
    }
}

}  // namespace
