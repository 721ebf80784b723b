/*
 * Covers the popup of a resource site: its title, its occupier line and the amount and gathering
 * rate it shows. The rate is looked up by level in a list from the game data, so levels outside
 * that list get their own tests. With a march staying at the site, the shown amount falls as the
 * stay goes on, and the last test recomputes it from the march's elapsed time.
 */
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "framework/MISafeFormat.h"
#include "game/screens/worldmap/WorldMapTestSupport.h"
#include "model/map/WorldMapItemResource.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "screens/worldmap/MapItemResourcePopupLayer.h"

using namespace MapRecords;

namespace {

using MapItemResourcePopupLayerTest = MapItemPopupTest;

// Builds the expected amount label. It takes the rate from the popup's own lookup, so it checks
// the text and the amount, while the rate itself is checked by the next test.
std::string amountLine(int64_t amount, int32_t level)
{
    return safeFormat("%s:%lld  %s:%d", getString("resource_capacity"), static_cast<long long>(amount),
                      getString("gather_speed"), MapItemResourcePopupLayer::harvestRate(level));
}

}  // namespace

TEST_F(MapItemResourcePopupLayerTest, TheHarvestRateIsReadOnlyForLevelsTheListHas)
{
    GameData* data = GameData::sharedGameData();
    const int count = data->getWorldMapResourceHarvestBaseCount();
    ASSERT_GT(count, 0);
    const int* rates = data->getWorldMapResourceHarvestBase();
    // Levels count from 1 and the list from 0: level 1 reads the first entry and level count the
    // last. Zero, negative, one past the end and a huge level all give 0 instead of an index
    // outside the list.
    const std::pair<int32_t, int32_t> cases[] = {
        {1, rates[0]}, {count, rates[count - 1]}, {0, 0}, {-3, 0}, {count + 1, 0}, {1 << 30, 0}};
    for (const auto& [level, rate] : cases) EXPECT_EQ(MapItemResourcePopupLayer::harvestRate(level), rate) << level;
}

// A map reply may carry a site of a level that "gamedata.xml"'s harvest list does not reach (the
// server's levels ahead of the client's data): its rate shows as 0, nothing is read past the list.
TEST_F(MapItemResourcePopupLayerTest, ASiteOfALevelPastTheHarvestListShowsARateOfZero)
{
    // The first level without an entry, worked out from the loaded list so that it stays just past
    // the end when the data grows.
    const int32_t level = GameData::sharedGameData()->getWorldMapResourceHarvestBaseCount() + 1;
    enterMap(cells({city(57, 57, owner(42, "Me")), Wire().i32(1).i32(56).i32(55).i32(level).i32(800001).i64(900)}));
    auto* popup = openPopup<MapItemResourcePopupLayer>(56, 55, MapItemResourcePopupLayer::kTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(showsText(popup, safeFormat("%s Lv%d", getString("map_item_farm"), level)));
    EXPECT_EQ(popup->getAmountLabel()->getString(),
              safeFormat("%s:%lld  %s:%d", getString("resource_capacity"), 900LL, getString("gather_speed"), 0));
}

TEST_F(MapItemResourcePopupLayerTest, ShowsTheSiteAndOpensBookmarkAndHarvestMarch)
{
    enterMap(cells({city(57, 57, owner(42, "Me")), site(56, 55, 900, 800002)}));
    auto* popup = openPopup<MapItemResourcePopupLayer>(56, 55, MapItemResourcePopupLayer::kTag);
    ASSERT_NE(popup, nullptr);
    // The site helper makes a level 2 site, and 800002 selects the silver mine, where 800001 in
    // the test above gave a farm.
    EXPECT_TRUE(showsText(popup, safeFormat("%s Lv%d", getString("map_item_silver_mine"), 2)));
    EXPECT_TRUE(showsText(popup, "X:55 Y:56"));
    // No march was passed to enterMap, so there is nobody to name as occupier.
    EXPECT_TRUE(showsText(popup, safeFormat("%s:%s", getString("occupier"), getString("none"))));
    EXPECT_EQ(opensOnTop(popup, "save"), "MapItemSavePopupLayer 0 56,55");
    EXPECT_EQ(opensOnTop(popup, "harvest"), "AttackPreparePopupLayer 1 56,55");
    EXPECT_EQ(shownPopup<MapItemResourcePopupLayer>(), popup);
}

TEST_F(MapItemResourcePopupLayerTest, WhileAMarchStaysTheOccupierIsNamedAndTheAmountGoesDownEverySecond)
{
    March harvest;
    harvest.kind = 1;
    harvest.ownerId = 7;
    harvest.targetRow = 56;
    harvest.targetColumn = 55;
    harvest.load = 1000;
    // A load of 1000 spread over a stay of 100000 milliseconds makes 10 a second, the step the
    // tolerance below is built on.
    harvest.stay = 100000;
    harvest.elapsed = 12000;  // two seconds into its stay
    enterMap(cells({city(57, 57, owner(42, "Me")), site(56, 55, 900)}, {march(harvest)}));
    auto* popup = openPopup<MapItemResourcePopupLayer>(56, 55, MapItemResourcePopupLayer::kTag);
    ASSERT_NE(popup, nullptr);
    PendingOrderTroopMarch* staying = mapWindow()->getMarchAtTarget(56, 55);
    ASSERT_NE(staying, nullptr);
    // The label is a second's update behind at most: 10 a second.
    const auto shownMatches = [&] {
        // Two seconds into the stay this gives 900 - 1000 * 2000 / 100000 = 880. The
        // multiplication comes first, as dividing first would truncate to 0 in whole numbers.
        const int64_t left = 900 - 1000 * staying->getStayElapsedTime() / 100000;
        // The label may still show the amount of up to a second ago, which is higher, so 880 to
        // 890 pass when 880 is left; a label running ahead fails.
        for (int64_t behind = 0; behind <= 10; ++behind) {
            if (popup->getAmountLabel()->getString() == amountLine(left + behind, 2)) return true;
        }
        return false;
    };
    for (int i = 0; i < 6; ++i) pumpOnce();
    EXPECT_EQ(popup->getOccupierLabel()->getString(), safeFormat("%s:%s", getString("occupier"), "Rival"));
    EXPECT_TRUE(shownMatches()) << popup->getAmountLabel()->getString();
    const std::string first = popup->getAmountLabel()->getString();
    // These pumps must span at least one update of the label, or the comparison with the first
    // text would fail.
    for (int i = 0; i < 12; ++i) pumpOnce();
    EXPECT_TRUE(shownMatches()) << popup->getAmountLabel()->getString();
    EXPECT_NE(popup->getAmountLabel()->getString(), first);
}
