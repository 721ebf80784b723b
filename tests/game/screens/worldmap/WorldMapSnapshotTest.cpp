/*
 * Walks one map session through its popups and writes a named picture of each state. The fixture
 * fills the map once; the test then opens a popup, takes its picture, usually checks its class,
 * and closes it before going on. Because the same map is used throughout, a popup left open would
 * show up in the later pictures.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/screens/worldmap/WorldMapTestSupport.h"
#include "screens/worldmap/BookmarkPopupLayer.h"
#include "screens/worldmap/CoordSearchPopupLayer.h"
#include "screens/worldmap/MapItemCampPopupLayer.h"
#include "screens/worldmap/MapItemCityPopupLayer.h"
#include "screens/worldmap/MapItemEmptyLandPopupLayer.h"
#include "screens/worldmap/MapItemLairPopupLayer.h"
#include "screens/worldmap/MapItemResourcePopupLayer.h"
#include "screens/worldmap/MapItemSavePopupLayer.h"
#include "support/ScreenSnapshot.h"

using namespace MapRecords;

namespace {

// Pictures of the map and of each of its popups, for a person to look at; each screen also
// passes the screen check as it is shown.
class WorldMapSnapshotTest : public MapItemPopupTest
{
protected:
    // A window with cities, sites, lairs, camps and a march out to a site with its trail.
    void enterBusyMap()
    {
        March out;
        out.kind = 1;
        out.sourceRow = 57;
        out.sourceColumn = 57;
        out.homeRow = 57;
        out.homeColumn = 57;
        out.targetRow = 55;
        out.targetColumn = 60;
        out.stage = 2;
        // With no rally and a move of 10000, 4000 elapsed puts the march partway along its outward
        // leg.
        out.elapsed = 4000;
        enterMap(cells({city(57, 57, owner(42, "Me")), city(55, 58, owner(7, "Alice")), site(56, 55, 900),
                        site(55, 60, 4000, 800003), lair(58, 56, 2), lair(58, 58, 1), camp(59, 58, owner(42, "Me")),
                        camp(59, 59, owner(7, "Alice"))},
                       {march(out)}));
        tick();
    }

    void picture(const std::string& name)
    {
        settle();
        tick();
        writeScreenSnapshot(name);
    }

    // Opens the popup of another player's cell: the owner query and its answer.
    void openOwned(int32_t row, int32_t column)
    {
        // The server's frame list only grows here, so its size before the tap is the index of the
        // query that the tap sends. Read after the tap, it might already count that query.
        const size_t before = server.frames().size();
        tapOn(spriteAt(row, column));
        waitForFrames(before + 1);
        answer(server.frames()[before], owner(7, "Alice").str("Wolves").i64(12345).i64(65000));
        settle();
    }

    void closeTop()
    {
        CCArray* children = map->getChildren();
        // Goes from the last child back and stops after one popup, so stacked popups come off from
        // the top. The count is made signed because i has to reach -1 to end the loop.
        for (int i = static_cast<int>(children->count()) - 1; i >= 0; --i) {
            auto* popup = dynamic_cast<BrennmarPopupLayer*>(children->objectAtIndex(i));
            if (popup != nullptr && !popup->isClosing()) {
                popup->onCloseButtonClicked();
                break;
            }
        }
        settle();
    }
};

TEST_F(WorldMapSnapshotTest, TheMapWithItsHudAndEachPopup)
{
    enterBusyMap();
    ASSERT_FALSE(mapWindow()->getMarches()->count() == 0);
    picture("worldmap-map-and-hud");

    // No item was placed at 58,59, so this tap lands on vacant land.
    tapOn(spriteAt(58, 59));
    picture("worldmap-vacant-land");
    // Stops the test on failure, because the next line taps a button inside this popup.
    ASSERT_NE(shownPopup<MapItemEmptyLandPopupLayer>(), nullptr);
    tapButton(shownPopup<MapItemEmptyLandPopupLayer>(), "save");
    picture("worldmap-bookmark-save");
    EXPECT_NE(shownPopup<MapItemSavePopupLayer>(), nullptr);
    // The save popup was opened from the land popup, which is still there, so it takes two closes
    // to get back to the map.
    closeTop();
    closeTop();

    tapOn(spriteAt(56, 55));
    picture("worldmap-resource-site");
    EXPECT_NE(shownPopup<MapItemResourcePopupLayer>(), nullptr);
    closeTop();

    tapOn(spriteAt(58, 56));
    picture("worldmap-lair");
    EXPECT_NE(shownPopup<MapItemLairPopupLayer>(), nullptr);
    closeTop();

    openOwned(55, 58);
    picture("worldmap-city");
    EXPECT_NE(shownPopup<MapItemCityPopupLayer>(), nullptr);
    closeTop();

    openOwned(59, 59);
    picture("worldmap-camp");
    EXPECT_NE(shownPopup<MapItemCampPopupLayer>(), nullptr);
    closeTop();

    map->showPopup(CoordSearchPopupLayer::create());
    picture("worldmap-coordinate-search");
    closeTop();

    Wire bookmarks;
    // The count comes first, then name, row and column for each bookmark; Farm points at the
    // resource site, 56,55.
    bookmarks.i32(2).str("Home").i32(57).i32(57).str("Farm").i32(56).i32(55);
    MISocketBuffer* buffer = bookmarks.buffer();
    Player::sharedPlayer()->readBookmarks(buffer);
    buffer->release();
    map->showPopup(BookmarkPopupLayer::create());
    picture("worldmap-bookmark-list");
    closeTop();

    map->handleMessageResult(1001, WorldMapMainLayer::kFullScreenTag, nullptr);
    picture("worldmap-full-screen");
}

}  // namespace
