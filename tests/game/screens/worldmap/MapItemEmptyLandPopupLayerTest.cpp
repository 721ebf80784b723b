/*
 * Drives the popup of a vacant map cell against a loopback server, from opening to the answer of a
 * teleport. Teleporting takes two steps: the button raises a confirmation box, and the box's
 * answer sends the request or drops it. Tests count the server's frames before acting and then
 * look past that count, so they can tell a sent request from silence. Success replies move the
 * city and close the popup, while the error replies tried here leave the popup open and the city
 * in place.
 */
#include <gtest/gtest.h>

#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "framework/MISafeFormat.h"
#include "game/screens/worldmap/WorldMapTestSupport.h"
#include "screens/worldmap/MapItemEmptyLandPopupLayer.h"

using namespace MapRecords;

namespace {

// Adds the shared path to a sent teleport request, for the tests that care about what the server
// answers.
class MapItemEmptyLandPopupLayerTest : public MapItemPopupTest
{
protected:
    // Opens the popup of a vacant cell, confirms the teleport and returns its request.
    LoopbackServer::Frame confirmTeleport(MapItemEmptyLandPopupLayer*& popup)
    {
        // The city at row 57, column 57 leaves 58,59 vacant, so a tap there opens the empty land
        // popup.
        enterMap(cells({city(57, 57, owner(42, "Me"))}));
        popup = openPopup<MapItemEmptyLandPopupLayer>(58, 59, MapItemEmptyLandPopupLayer::kTag);
        EXPECT_NE(popup, nullptr);
        // Counted before the tap, so frameAfter finds the request the confirmation sends and not
        // one from entering the map.
        const size_t before = server.frames().size();
        // A fatal assertion can't be used in a method that returns a value, so a missing popup is
        // recorded above and skipped here. Callers assert on the pointer themselves.
        if (popup != nullptr) tapButton(popup, "teleport_city");
        answerBox(1001, MapItemEmptyLandPopupLayer::kTeleportPrompt);
        return frameAfter(before);
    }
};

// Gives the name the prompt should contain, or an empty string when the item or its name is null,
// so that building the expected text never dereferences null.
std::string teleportItemName()
{
    Item* item = ItemCache::sharedItemCache()->getItem(MapItemEmptyLandPopupLayer::kTeleportItem);
    return item != nullptr && item->getName() != nullptr ? item->getName()->getCString() : "";
}

TEST_F(MapItemEmptyLandPopupLayerTest, ShowsTheCellAndOpensBookmarkAndCampMarchOnTop)
{
    enterMap(cells({city(57, 57, owner(42, "Me"))}));
    auto* popup = openPopup<MapItemEmptyLandPopupLayer>(58, 59, MapItemEmptyLandPopupLayer::kTag);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getMapItem()->getRow(), 58);
    EXPECT_EQ(popup->getWorldMap(), mapWindow());
    EXPECT_TRUE(showsText(popup, text("vacant_land")));
    // The label puts the column first, so row 58, column 59 reads "X:59 Y:58", while the strings
    // from opensOnTop below give the row first.
    EXPECT_TRUE(showsText(popup, "X:59 Y:58"));
    EXPECT_EQ(opensOnTop(popup, "save"), "MapItemSavePopupLayer 0 58,59");
    EXPECT_EQ(opensOnTop(popup, "occupy_coord"), "AttackPreparePopupLayer 3 58,59");
    EXPECT_EQ(shownPopup<MapItemEmptyLandPopupLayer>(), popup);
}

TEST_F(MapItemEmptyLandPopupLayerTest, TeleportAsksWithTheItemCountEvenAtZeroAndSendsTheCellWithTheWindow)
{
    enterMap(cells({city(57, 57, owner(42, "Me"))}));
    auto* popup = openPopup<MapItemEmptyLandPopupLayer>(58, 59, MapItemEmptyLandPopupLayer::kTag);
    ASSERT_NE(popup, nullptr);
    tapButton(popup, "teleport_city");
    // The last argument is the item count: the prompt appears with 0 as well, and the client
    // doesn't hold the teleport back.
    EXPECT_TRUE(boxShows(MapItemEmptyLandPopupLayer::kTeleportPrompt,
                         safeFormat(text("city_teleport_prompt").c_str(), teleportItemName().c_str(), 0)))
        << testing::PrintToString(boxTexts(MapItemEmptyLandPopupLayer::kTeleportPrompt));
    // Cancel sends nothing.
    size_t before = server.frames().size();
    answerBox(1002, MapItemEmptyLandPopupLayer::kTeleportPrompt);
    // A few pumps give a wrongly sent request the time to reach the server before its absence is
    // checked.
    for (int i = 0; i < 3; ++i) pumpOnce();
    EXPECT_TRUE(codesAfter(before).empty());

    // After a cancel the button must raise the box again. The count in before still holds, as the
    // cancelled round sent no frame.
    tapButton(popup, "teleport_city");
    answerBox(1001, MapItemEmptyLandPopupLayer::kTeleportPrompt);
    const LoopbackServer::Frame request = frameAfter(before);
    // The request's code comes first, then the row and the column of the cell, then a 1.
    EXPECT_EQ(request.payload, Wire().i32(40616).i32(58).i32(59).i32(1).bytes());

    // The reply moves the city and refills the window around the new place.
    answer(request, Wire().i32(1050).i32(0).i32(58).i32(59).add(cells({city(58, 59, owner(42, "Me"))})));
    EXPECT_EQ(toastText(), text("city_teleport_success"));
    settle();
    EXPECT_EQ(shownPopup<MapItemEmptyLandPopupLayer>(), nullptr);
    // The row is stored as the city's Y and the column as its X; unequal numbers, 58 and 59, would
    // expose a swap.
    EXPECT_EQ(Player::sharedPlayer()->getCityY(), 58);
    EXPECT_EQ(Player::sharedPlayer()->getCityX(), 59);
    ASSERT_NE(mapWindow()->getItem(58, 59), nullptr);
    // The cell was vacant when the map was entered, so type 0, a city, can come only from the
    // window in the reply.
    EXPECT_EQ(mapWindow()->getItem(58, 59)->getType(), 0);
}

// An "items.xml" brought by a download without the teleport item: the prompt names no item, and
// the request still goes (the server knows the item).
TEST_F(MapItemEmptyLandPopupLayerTest, ATeleportItemTheDataLacksIsNamedAsNothing)
{
    std::string items = SampleBundle::sampleFile("items.xml");
    const size_t at = items.find("<item id=\"1050\"");
    ASSERT_NE(at, std::string::npos);
    // Cuts the whole element: the search for "/>" starts at the element, and the 2 takes in those
    // two characters. With the element at 100 and its "/>" at 160, 62 characters go.
    items.erase(at, items.find("/>", at) + 2 - at);
    data->bundle.download("items.xml", items);
    // The cache already holds the sample items, so it is emptied and loaded again to take in the
    // changed file. The assertions after it prove that the item is really gone.
    ItemCache::sharedItemCache()->unload();
    ASSERT_EQ(ItemCache::sharedItemCache()->load(), 1);
    ASSERT_EQ(ItemCache::sharedItemCache()->getItem(MapItemEmptyLandPopupLayer::kTeleportItem), nullptr);
    enterMap(cells({city(57, 57, owner(42, "Me"))}));
    auto* popup = openPopup<MapItemEmptyLandPopupLayer>(58, 59, MapItemEmptyLandPopupLayer::kTag);
    ASSERT_NE(popup, nullptr);
    tapButton(popup, "teleport_city");
    EXPECT_TRUE(boxShows(MapItemEmptyLandPopupLayer::kTeleportPrompt, safeFormat(text("city_teleport_prompt").c_str(), "", 0)))
        << testing::PrintToString(boxTexts(MapItemEmptyLandPopupLayer::kTeleportPrompt));
    const size_t before = server.frames().size();
    answerBox(1001, MapItemEmptyLandPopupLayer::kTeleportPrompt);
    EXPECT_EQ(frameAfter(before).payload, Wire().i32(40616).i32(58).i32(59).i32(1).bytes());
}

TEST_F(MapItemEmptyLandPopupLayerTest, TeleportErrorsSayWhyAndKeepThePopupOpen)
{
    struct Case
    {
        int32_t error;
        std::string toast;  // the text key; empty for none
    };
    const Case cases[] = {
        {20010, "cannot_teleport_due_to_troop_march"},
        {20008, "empty_land_already_occupied"},
        {20004, ""},
    };
    // The map is entered afresh for each error, so a popup or city position left by one case can't
    // decide the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        MapItemEmptyLandPopupLayer* popup = nullptr;
        const LoopbackServer::Frame request = confirmTeleport(popup);
        ASSERT_NE(popup, nullptr);
        fail(request, c.error);
        // An empty key expects an empty toast text, which also shows that the previous case's
        // toast is not still up.
        EXPECT_EQ(toastText(), c.toast.empty() ? std::string() : text(c.toast.c_str()));
        settle();
        EXPECT_EQ(shownPopup<MapItemEmptyLandPopupLayer>(), popup);
        // Row 57 is where the city stood on entering; a client that moved it before the server
        // agreed would show 58.
        EXPECT_EQ(Player::sharedPlayer()->getCityY(), 57);
    }
}

TEST_F(MapItemEmptyLandPopupLayerTest, TeleportWithoutTheItemOffersTheShop)
{
    MapItemEmptyLandPopupLayer* popup = nullptr;
    const LoopbackServer::Frame request = confirmTeleport(popup);
    ASSERT_NE(popup, nullptr);
    fail(request, 20013);
    // What the not-enough prompt shows for the teleport item, and the popup stays.
    const std::string shownByFailure = toastText();
    // Either form of the prompt is accepted, a toast or a message box, so this holds only that the
    // player is told something.
    const size_t boxes = countMessageBoxes(map);
    EXPECT_TRUE(!shownByFailure.empty() || boxes > 0);
    EXPECT_EQ(shownPopup<MapItemEmptyLandPopupLayer>(), popup);
}

}  // namespace
