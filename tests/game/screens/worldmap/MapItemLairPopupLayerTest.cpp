/*
 * Checks the popup of a monster lair, and how cell popups react to the march they lead to. Lairs
 * come in as hand-written cell records, so the tests choose the level, the lair id and the cleared
 * count, then compare the popup's labels with the lair data and the player's attack count. The
 * last test sends march requests itself for land, a site and a lair, and lets the server's answer
 * decide whether the popup closes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/map/MapLair.h"
#include "framework/MISafeFormat.h"
#include "game/screens/worldmap/WorldMapTestSupport.h"
#include "screens/worldmap/MapItemLairPopupLayer.h"
#include "model/map/WorldMapItemLair.h"
#include "model/map/WorldMapItemResource.h"
#include "protocol/map/ProtocolMapAttackLair.h"
#include "protocol/map/ProtocolMapCamp.h"
#include "protocol/map/ProtocolMapHarvest.h"
#include "screens/worldmap/MapItemEmptyLandPopupLayer.h"
#include "screens/worldmap/MapItemResourcePopupLayer.h"

using namespace MapRecords;

namespace {

using MapItemLairPopupLayerTest = MapItemPopupTest;

}  // namespace

TEST_F(MapItemLairPopupLayerTest, CountsTheMonstersLeftAndTheAttacksAndOpensBookmarkAndAttack)
{
    MapLair* lair = MapLairCache::sharedMapLairCache()->getMapLair(2);
    ASSERT_NE(lair, nullptr);
    // Read from the data instead of written as a number, so the test follows the sample file when
    // the limit changes.
    const int32_t most = lair->getClearTimesMax();
    Player::sharedPlayer()->setLairAttackTimes(3);
    // Untouched, and cleared as often as allowed.
    for (const int32_t cleared : {0, most}) {
        SCOPED_TRACE(cleared);
        // The record's fields are the cell's type 2, row 58, column 56, level 4, lair id 2 and the
        // times it was cleared.
        enterMap(cells({city(57, 57, owner(42, "Me")), Wire().i32(2).i32(58).i32(56).i32(4).i32(2).i32(cleared)}));
        MapItemLairPopupLayer* popup = nullptr;
        WorldMapItemSprite* sprite = spriteAt(58, 56);
        ASSERT_NE(sprite, nullptr);
        tapOn(sprite);
        settle();
        popup = shownPopup<MapItemLairPopupLayer>();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(showsText(popup, safeFormat("%s Lv%d", lair->getName()->getCString(), 4)));
        EXPECT_TRUE(showsText(popup, "X:56 Y:58"));
        EXPECT_TRUE(showsText(popup, lair->getDescription()->getCString()));
        // The label counts down what is left: an untouched lair reads most/most, and one cleared
        // as often as allowed reads 0/most. The 3 is the attack count set on the player above.
        EXPECT_EQ(popup->getCountLabel()->getString(),
                  safeFormat("%s:%d/%d %s:%d", getString("monster"), most - cleared, most,
                             getString("challenge_times"), 3));
        EXPECT_EQ(opensOnTop(popup, "save"), "MapItemSavePopupLayer 0 58,56");
        // The bookmark and the attack stay available in both rounds, so a fully cleared lair still
        // opens the march preparation.
        EXPECT_EQ(opensOnTop(popup, "attack_city"), "AttackPreparePopupLayer 7 58,56");
    }
}

// A map reply may name a lair the data files do not hold (the server's lairs ahead of the
// client's data): its popup shows the level and the attacks without a name or description; with no
// record, the most monsters is 0, and the count line reads the cleared count against it.
TEST_F(MapItemLairPopupLayerTest, ALairTheDataLacksShowsItsLevelAndCanStillBeAttacked)
{
    constexpr int32_t kUnknownLair = 77;
    // Guards the premise: if the sample data ever gained this id, the test would pass through the
    // ordinary path and prove nothing.
    ASSERT_EQ(MapLairCache::sharedMapLairCache()->getMapLair(kUnknownLair), nullptr);
    Player::sharedPlayer()->setLairAttackTimes(3);
    enterMap(cells({city(57, 57, owner(42, "Me")), Wire().i32(2).i32(58).i32(56).i32(4).i32(kUnknownLair).i32(0)}));
    WorldMapItemSprite* sprite = spriteAt(58, 56);
    ASSERT_NE(sprite, nullptr);
    tapOn(sprite);
    settle();
    auto* popup = shownPopup<MapItemLairPopupLayer>();
    ASSERT_NE(popup, nullptr);
    // The missing name is formatted as empty text, which leaves the space before "Lv4" at the
    // front.
    EXPECT_TRUE(showsText(popup, " Lv4"));
    EXPECT_TRUE(showsText(popup, "X:56 Y:58"));
    EXPECT_EQ(popup->getCountLabel()->getString(),
              safeFormat("%s:%d/%d %s:%d", getString("monster"), 0, 0, getString("challenge_times"), 3));
    EXPECT_EQ(opensOnTop(popup, "attack_city"), "AttackPreparePopupLayer 7 58,56");
}

// The march preparation's request succeeds: the land, site or lair popup it was opened from closes;
// a failure leaves it open.
TEST_F(MapItemLairPopupLayerTest, ACellPopupClosesWhenTheMarchItOpenedStarts)
{
    // One kind of cell with the request that marches on it. The request is built from the item at
    // run time, because entering the map again replaces the items.
    struct Case
    {
        const char* what;
        int32_t row, column;
        int32_t kind;  // the march order's kind
        std::function<MIProtocol*(WorldMapItem*)> request;
        // Tells whether this cell's own popup is showing; it differs by case because the popup
        // types differ.
        std::function<bool()> open;
    };
    const Case cases[] = {
        {"camp on land", 58, 59, 3,
         [](WorldMapItem* item) { return new ProtocolMapCamp(item, CCArray::create()); },
         [this] { return shownPopup<MapItemEmptyLandPopupLayer>() != nullptr; }},
        {"harvest a site", 56, 55, 1,
         [](WorldMapItem* item) {
             // The cast relies on the cell at 56,55 being the site placed by enterMap below; row
             // and column must stay in step with that list.
             return new ProtocolMapHarvest(static_cast<WorldMapItemResource*>(item), CCArray::create());
         },
         [this] { return shownPopup<MapItemResourcePopupLayer>() != nullptr; }},
        {"attack a lair", 58, 56, 7,
         [](WorldMapItem* item) {
             return new ProtocolMapAttackLair(static_cast<WorldMapItemLair*>(item), CCArray::create());
         },
         [this] { return shownPopup<MapItemLairPopupLayer>() != nullptr; }},
    };
    for (const Case& c : cases) {
        // Both outcomes run from a newly entered map, so the popup closed by a success is opened
        // again for the next case.
        for (const bool succeeds : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (succeeds ? " succeeds" : " fails"));
            enterMap(cells({city(57, 57, owner(42, "Me")), site(56, 55, 900), lair(58, 56, 2)}));
            WorldMapItemSprite* sprite = spriteAt(c.row, c.column);
            ASSERT_NE(sprite, nullptr);
            tapOn(sprite);
            settle();
            // Without this, a popup that never opened would look like one closed by the successful
            // march.
            ASSERT_TRUE(c.open());
            const size_t before = server.frames().size();
            // Sent directly, without going through the preparation screen, so the popup can react
            // only to the protocol's outcome.
            MI::sharedMI()->sendProtocol(c.request(mapWindow()->getItem(c.row, c.column)), true);
            const LoopbackServer::Frame request = frameAfter(before);
            if (succeeds) {
                March started;
                // The march in the reply carries the same kind and target as the request, so it
                // belongs to the cell whose popup is open.
                started.kind = c.kind;
                started.targetRow = c.row;
                started.targetColumn = c.column;
                answer(request, Wire().i32(0).i32(800001).i64(100).add(march(started)));
            } else {
                fail(request, 20004);
                // The error may leave a message box over the map; it is removed so that the popup
                // alone is left to look at.
                removeMessageBoxes(map);
            }
            settle();
            EXPECT_EQ(c.open(), !succeeds);
        }
    }
}
