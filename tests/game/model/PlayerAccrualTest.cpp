#include <gtest/gtest.h>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "data/city/BuildingCache.h"
#include "data/city/PrisonerParam.h"
#include "data/city/WonderParam.h"
#include "data/troops/TroopCache.h"
#include "game/data/DataTestSupport.h"
#include "game/model/ModelTestSupport.h"

namespace {

// Sample tables: 120 food per farmer per hour; building 4 stores 8000 food at level 1 and 50000
// at level 3; troop 2 eats 3 food per hour; wonder title 1 gives troop attack 50.
class PlayerAccrualTest : public ModelTest
{
protected:
    PlayerAccrualTest()
    {
        StringResCache::sharedStringResCache()->load();
        GameData::sharedGameData()->load();
        BuildingCache::sharedBuildingCache()->load();
        TroopCache::sharedTroopCache()->load();
        WonderParam::sharedWonderParam()->load();
        PrisonerParam::sharedPrisonerParam()->load();
    }
    ~PlayerAccrualTest() override
    {
        Player::setSharedPlayer(nullptr);
        PrisonerParam::purgeSharedPrisonerParam();
        WonderParam::purgeSharedWonderParam();
        TroopCache::purgeSharedTroopCache();
        BuildingCache::purgeSharedBuildingCache();
        GameData::purgeSharedGameData();
        StringResCache::purgeSharedStringResCache();
        Profile::purgeSharedProfile();
    }

    static void read(Player* player, bool (Player::*reader)(MISocketBuffer*), const Wire& wire)
    {
        MISocketBuffer* buffer = wire.buffer();
        EXPECT_TRUE((player->*reader)(buffer));
        buffer->release();
    }
    static void update(Player* player, int32_t id, const Wire& value)
    {
        MISocketBuffer* buffer = Wire().i32(id).add(value).buffer();
        EXPECT_EQ(player->readPropertyUpdate(buffer), id);
        buffer->release();
    }

    Player* farmer(int32_t storageLevel, int64_t food)
    {
        Player* player = installPlayer();
        read(player, &Player::readBuildings, Wire().i32(1).i32(4).i32(storageLevel));
        player->setFarmerCount(30);  // 3600 food an hour
        update(player, 800001, Wire().i64(food));
        return player;
    }

    SampleBundle bundle;
};

TEST_F(PlayerAccrualTest, ResourcesGrowToTheCapacityAndNeverPastIt)
{
    Player* player = farmer(1, 7500);
    EXPECT_EQ(player->getFoodCapacity(), 8000);
    EXPECT_EQ(player->getFoodProductionPerHour(1), 3600);
    advanceMillis(5 * 60000);
    EXPECT_EQ(player->getFood(), 7800);
    EXPECT_EQ(player->getPropertyValue(800001), 7800);
    advanceMillis(5 * 60000);
    EXPECT_EQ(player->getFood(), 8000);  // 600 produced, held at the capacity
    advanceMillis(3600000);
    EXPECT_EQ(player->getFood(), 8000);

    // Silver above its capacity (no storage) stays where it is, however long.
    player->setMerchantCount(10);
    update(player, 800002, Wire().i64(1500));
    advanceMillis(10 * 3600000LL);
    EXPECT_EQ(player->getSilverCapacity(), 0);
    EXPECT_EQ(player->getSilver(), 1500);

    // Folding keeps the amount and moves the stamp.
    player->updateResources();
    EXPECT_EQ(player->getStoredFood(), 8000);
    EXPECT_EQ(player->getFoodStamp(), now() + 5 * 60000 * 2 + 3600000 + 10 * 3600000LL);
}

// Folds come at every finished order and every combat total; at a low rate each one would drop
// the part of a unit begun, and the store would stand still while the player plays.
TEST_F(PlayerAccrualTest, FoldingOftenAtALowRateLosesNothing)
{
    const int64_t everyMillis[] = {1000, 60000, 6 * 60000, 30 * 60000};
    for (int64_t every : everyMillis) {
        SCOPED_TRACE(every);
        Player* player = installPlayer();
        read(player, &Player::readBuildings, Wire().i32(1).i32(9).i32(1));  // holds 1000 militia
        player->setOfficerCount(5);
        EXPECT_EQ(player->getMilitiaProductionPerHour(1), 12);
        update(player, 800004, Wire().i64(100));
        for (int64_t passed = 0; passed < 30 * 60000; passed += every) {
            advanceMillis(every);
            player->updateResources();
        }
        EXPECT_EQ(player->getStoredMilitia(), 106);
        EXPECT_EQ(player->getMilitia(), 106);
        // The part of the seventh unit begun is still counted: it is complete 5 minutes on.
        advanceMillis(5 * 60000 - 1);
        EXPECT_EQ(player->getMilitia(), 106);
        advanceMillis(1);
        EXPECT_EQ(player->getMilitia(), 107);
    }
}

TEST_F(PlayerAccrualTest, BoostsCountForThePartOfTheIntervalTheyLasted)
{
    Player* player = farmer(3, 1000);
    // A boost doubling the food production that ends 30 minutes into a 60-minute interval.
    read(player, &Player::readBoosts, Wire().i32(1).i32(30).i32(1000).i32(0).i64(1800000));
    EXPECT_EQ(player->getFoodProductionPerHour(1), 7200);
    advanceMillis(3600000);
    EXPECT_EQ(player->getFood(), 1000 + 3600 + 1800);
    EXPECT_EQ(player->getBoosts()->count(), 1u);
    // Folded past its end, the boost is dropped the next time it is met.
    player->updateResources();
    advanceMillis(60000);
    EXPECT_EQ(player->getFood(), 1000 + 3600 + 1800 + 60);
    EXPECT_EQ(player->getBoosts()->count(), 0u);
}

TEST_F(PlayerAccrualTest, StarvingTroopsFightWithNothing)
{
    Player* player = installPlayer();
    read(player, &Player::readBuildings, Wire().i32(1).i32(4).i32(1));
    player->setWonderTitle(WonderParam::sharedWonderParam()->getWonderTitle(1));
    // 100 units of troop 2 eat 300 food an hour; nothing is produced.
    read(player, &Player::readTroops, Wire().i32(1).i32(2).i32(100).i32(0).i32(0));
    EXPECT_EQ(player->getTroopUpkeep(), 300);
    EXPECT_EQ(player->getPropertyValue(801004), 300);
    EXPECT_STREQ(player->getPropertyValueText(801004)->getCString(), "-300/h");
    update(player, 800001, Wire().i64(100));
    EXPECT_EQ(player->getEffectValue(21, 1), 50);
    EXPECT_STREQ(player->getPropertyValueText(801504)->getCString(), "+5.0%");
    advanceMillis(3600000);  // the stock is eaten
    EXPECT_EQ(player->getFood(), 0);
    EXPECT_EQ(player->getEffectValue(21, 1), 0);
    EXPECT_EQ(player->getEffectValue(7, 1), 8000);  // not a combat total
    // Producing as much as they eat feeds them again.
    player->setFarmerCount(3);
    EXPECT_EQ(player->getEffectValue(21, 1), 50);
}

TEST_F(PlayerAccrualTest, WorkerRowsAndIdleWorkers)
{
    Player* player = farmer(1, 0);
    // No building grants workers here, and 30 are assigned: the idle count goes below 0.
    EXPECT_EQ(player->getIdleWorkerCount(), -30);
    EXPECT_EQ(player->getPropertyValue(801002), 3600);
    EXPECT_STREQ(player->getPropertyValueText(801002)->getCString(), "+3.6K/h");
    EXPECT_EQ(player->getPropertyValue(801206), player->getPropertyValue(800003));
    EXPECT_EQ(player->getPropertyValue(801110), 0);  // silver has no title row
}

TEST_F(PlayerAccrualTest, CasinoChipsAndPower)
{
    // 60 chips an hour up to 100.
    Player* player = installPlayer();
    player->setCasinoChips(40);
    player->setCasinoChipTime(now());
    advanceMillis(1800000);
    EXPECT_EQ(player->calculateCasinoChips(), 70);
    player->restartCasinoChipClock();
    EXPECT_EQ(player->getCasinoChipTime(), now() + 1800000);
    advanceMillis(100 * 3600000LL);
    EXPECT_EQ(player->calculateCasinoChips(), 100);

    // 25 units of troop 1 (score 4): sqrt(100) = 10; building levels 3 and 1 at 10 each; the
    // hero at level 1 has had 1 skill point, at 20.
    read(player, &Player::readTroops, Wire().i32(1).i32(1).i32(20).i32(3).i32(2));
    read(player, &Player::readBuildings, Wire().i32(2).i32(0).i32(3).i32(4).i32(1));
    EXPECT_EQ(player->calculatePower(), 10 + 40 + 20);
}

}  // namespace
