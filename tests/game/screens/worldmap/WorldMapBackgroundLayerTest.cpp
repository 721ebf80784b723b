#include <gtest/gtest.h>

#include "framework/MIUtils.h"
#include "framework/net/MISocket.h"
#include "framework/net/MISocketEvent.h"
#include "game/protocol/PlayerRecordWire.h"
#include "game/screens/main/SavedAccountSupport.h"
#include "game/screens/worldmap/WorldMapTestSupport.h"
#include "model/map/WorldMapItemResource.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "screens/worldmap/CoordSearchPopupLayer.h"

using namespace MapRecords;

namespace {

Wire someCells()
{
    return cells({city(57, 57, owner(42, "Me")), city(55, 58, owner(7, "Alice")), site(56, 55, 900),
                   lair(58, 56, 2), camp(59, 59, owner(7, "Alice"))});
}

}  // namespace

using WorldMapBackgroundLayerTest = WorldMapScreenTest;

TEST_F(WorldMapBackgroundLayerTest, TheMapOpensCentredOnTheFocusWithOneSpritePerCellInView)
{
    enterMap(someCells());
    ASSERT_NE(background(), nullptr);
    EXPECT_EQ(map->getTag(), 6400000);
    EXPECT_EQ(map->getShownCenterRow(), 57);
    EXPECT_EQ(map->getShownCenterColumn(), 57);
    expectOneSpritePerCellInView();
    // Nine rows and nine columns of cells are in view.
    EXPECT_EQ(container()->getItemSprites()->count(), 81u);
    ASSERT_NE(spriteAt(55, 58), nullptr);
    EXPECT_STREQ(spriteAt(55, 58)->getOwnerText(), "Alice");
    EXPECT_FALSE(spriteAt(54, 54)->getCellImage()->isVisible());
    EXPECT_TRUE(spriteAt(56, 55)->getCellImage()->isVisible());
    // The centred city stands at the middle of the screen.
    WorldMapItemSprite* own = spriteAt(57, 57);
    const CCPoint centre =
        own->convertToWorldSpace(CCPoint(own->getContentSize().width / 2, own->getContentSize().height / 2));
    EXPECT_NEAR(centre.x, kWidth / 2, 1);
    EXPECT_NEAR(centre.y, kHeight / 2, 1);
}

TEST_F(WorldMapBackgroundLayerTest, SpritesStayOnePerCellThroughScrollShiftReplySuspendAndResume)
{
    enterMap(someCells());
    scrollTo(60, 60);
    expectOneSpritePerCellInView();
    const size_t before = server.frames().size();
    scrollTo(68, 68);  // near the bottom-right edge: the origin moves
    expectOneSpritePerCellInView();
    waitForFrames(before + 1);
    ASSERT_EQ(queriesAfter(before).size(), 1u);
    answer(server.frames()[before], cells({city(66, 66, owner(8, "Bob"))}));
    expectOneSpritePerCellInView();
    ASSERT_NE(spriteAt(66, 66), nullptr);
    EXPECT_STREQ(spriteAt(66, 66)->getOwnerText(), "Bob");
    background()->suspend();
    EXPECT_EQ(container()->getItemSprites()->count(), 0u);
    background()->resume();
    expectOneSpritePerCellInView();
    // Cells whose items were replaced let their old sprite go.
    WorldMapItem* vacant = WorldMapItem::create(66, 66);
    mapWindow()->setItem(66, 66, vacant);
    vacant->release();
    scrollTo(67, 67);
    expectOneSpritePerCellInView();
}

TEST_F(WorldMapBackgroundLayerTest, ThePoolGrowsWhenMoreCellsAreInViewThanItHolds)
{
    enterMap(someCells());
    CCArray* pool = container()->getFreeItemSprites();
    const unsigned int total = pool->count() + container()->getItemSprites()->count();
    while (pool->count() > 0) pool->removeObjectAtIndex(pool->count() - 1);
    scrollTo(62, 62);
    expectOneSpritePerCellInView();
    EXPECT_GT(container()->getItemSprites()->count() + pool->count(), 0u);
    EXPECT_LE(container()->getItemSprites()->count(), total);
}

// The edge shift keeps the cell under the centre where it was, by the origin's real change.
TEST_F(WorldMapBackgroundLayerTest, AnEdgeShiftKeepsTheCentreCellAndAsksOnceForIt)
{
    struct Case
    {
        int32_t focus;      // row and column the map opens at
        int32_t scrolledTo; // row and column scrolled to
        int32_t origin;     // the display origin after
        bool queried;
    };
    // 995 cells: origins stop at 965, so the last shift is of five cells; at 965 none is left.
    for (const Case& c : {Case{57, 68, 50, true}, Case{57, 42, 30, true}, Case{975, 994, 965, true},
                          Case{985, 994, 965, false}}) {
        SCOPED_TRACE(std::to_string(c.focus) + " -> " + std::to_string(c.scrolledTo));
        enterMap(cells({}), c.focus, c.focus);
        const size_t before = server.frames().size();
        scrollTo(c.scrolledTo, c.scrolledTo);
        const int32_t row = map->getShownCenterRow();
        const int32_t column = map->getShownCenterColumn();
        EXPECT_EQ(mapWindow()->getViewRow(), c.origin);
        EXPECT_EQ(mapWindow()->getViewColumn(), c.origin);
        const CCPoint offset = background()->getScrollView()->getContentOffset();
        EXPECT_EQ(background()->getViewport().centreRow(offset), row);
        EXPECT_EQ(background()->getViewport().centreColumn(offset), column);
        if (c.queried) {
            waitForFrames(before + 1);
            EXPECT_EQ(queriesAfter(before), (std::vector<std::pair<int32_t, int32_t>>{{row, column}}));
            answer(server.frames()[before], cells({}));
        } else {
            for (int i = 0; i < 5; ++i) pumpOnce();
            EXPECT_TRUE(queriesAfter(before).empty());
        }
    }
}

TEST_F(WorldMapBackgroundLayerTest, AThrottledQueryWaitsForTheFirstTickAfterASecond)
{
    enterMap(someCells());
    const size_t before = server.frames().size();
    background()->moveTo(30, 30);
    waitForFrames(before + 1);
    // The wait ends without a reply, on the same millisecond: a plain request within the second
    // waits, and keeps waiting while the first request is unanswered.
    background()->handleSocketEvent(MISocketEvent::kDisconnected, nullptr);
    background()->requestMapUpdate(false);
    EXPECT_TRUE(background()->isQueryPending());
    EXPECT_EQ(queriesAfter(before).size(), 1u);
    answer(server.frames()[before], cells({}));
    // A tick after the second sends it, once.
    for (int i = 0; i < 8; ++i) pumpOnce();
    waitForFrames(before + 2);
    EXPECT_EQ(queriesAfter(before).size(), 2u);
    EXPECT_FALSE(background()->isQueryPending());
    EXPECT_TRUE(background()->isQueryInFlight());
    // A forced jump passes the throttle, but never a query in flight.
    background()->moveTo(80, 80);
    for (int i = 0; i < 3; ++i) pumpOnce();
    EXPECT_EQ(queriesAfter(before).size(), 2u);
    answer(server.frames()[before + 1], cells({}));
    background()->moveTo(80, 80);
    waitForFrames(before + 3);
    EXPECT_EQ(queriesAfter(before).back(), (std::pair<int32_t, int32_t>{80, 80}));
}

TEST_F(WorldMapBackgroundLayerTest, NothingIsAskedBeforeThePlayerIsLoaded)
{
    enterMap(someCells());
    static_cast<LoadedPlayer*>(Player::sharedPlayer())->loaded = false;
    const size_t before = server.frames().size();
    background()->moveTo(30, 30);
    background()->requestMapUpdate(false);
    for (int i = 0; i < 6; ++i) pumpOnce();
    EXPECT_TRUE(queriesAfter(before).empty());
    EXPECT_FALSE(background()->isQueryInFlight());
}

// The socket answers requests in order and drops one queued behind another: a map query waits
// while another request is outstanding.
TEST_F(WorldMapBackgroundLayerTest, AQueryWaitsWhileAnotherRequestIsOutstanding)
{
    enterMap(someCells());
    const size_t before = server.frames().size();
    MI::sharedMI()->sendProtocol(new ProtocolMapPlayerQuery(mapWindow()->getItem(55, 58), Player::sharedPlayer()), true);
    waitForFrames(before + 1);
    background()->moveTo(30, 30);
    EXPECT_TRUE(background()->isQueryPending());
    EXPECT_FALSE(background()->isQueryInFlight());
    fail(server.frames()[before], 20009);
    for (int i = 0; i < 5; ++i) pumpOnce();
    waitForFrames(before + 2);
    EXPECT_EQ(queriesAfter(before), (std::vector<std::pair<int32_t, int32_t>>{{30, 30}}));
}

TEST_F(WorldMapBackgroundLayerTest, InFlightEndsWithALostConnectionOrATimedOutRequest)
{
    for (int type : {1, 2, 4}) {
        enterMap(someCells());
        background()->moveTo(30, 30);
        ASSERT_TRUE(background()->isQueryInFlight());
        background()->handleSocketEvent(type, nullptr);
        EXPECT_FALSE(background()->isQueryInFlight()) << type;
    }
}

TEST_F(WorldMapBackgroundLayerTest, TheSecondKindOfLostConnectionReachesTheMapThroughThePump)
{
    enterMap(someCells());
    background()->moveTo(30, 30);
    ASSERT_TRUE(background()->isQueryInFlight());
    MISocket::sharedSocket()->postEvent(MISocketEvent::kConnectionLost, nullptr);
    pumpOnce();
    EXPECT_FALSE(background()->isQueryInFlight());
}

// The map on the running client: its main layer logs in again after a lost connection and
// answers an unknown error with its own box.
class WorldMapRequeryTest : public WorldMapScreenTest
{
protected:
    void SetUp() override
    {
        WorldMapScreenTest::SetUp();
        if (HasFatalFailure()) return;
        saveAccountOn(server.port(), [this](const std::string& name, const std::string& text) { data->bundle.download(name, text); });
    }
    void TearDown() override
    {
        forgetSavedAccount();
        WorldMapScreenTest::TearDown();
    }
};

TEST_F(WorldMapRequeryTest, AQueryLostWithTheConnectionLetsTheMapAskAgainAfterTheRelogin)
{
    enterMap(someCells());
    const size_t before = server.frames().size();
    background()->moveTo(30, 30);
    waitForFrames(before + 1);
    // The server drops the connection instead of answering.
    server.closeConnection();
    LoopbackServer::Frame login;
    ASSERT_TRUE(eventually([&] {
        pumpOnce();
        for (const LoopbackServer::Frame& frame : server.frames()) {
            if (frame.code == 40002) login = frame;
        }
        return login.code == 40002;
    }));
    answer(login, playerRecord(42, "1#alice", "secret").i32(0));
    ASSERT_EQ(server.connectionCount(), 2);
    background()->moveTo(80, 80);
    waitForFrames(before + 3);
    EXPECT_EQ(queriesAfter(before), (std::vector<std::pair<int32_t, int32_t>>{{30, 30}, {80, 80}}));
}

TEST_F(WorldMapRequeryTest, AnUnknownErrorAnsweringAQueryLetsTheMapAskAgain)
{
    enterMap(someCells());
    const size_t before = server.frames().size();
    background()->moveTo(30, 30);
    fail(frameAfter(before), 20004);
    EXPECT_TRUE(boxShows(BrennmarMainLayer::kNoAnswerTag, text("error_unknown")));
    background()->moveTo(80, 80);
    waitForFrames(before + 2);
    EXPECT_EQ(queriesAfter(before), (std::vector<std::pair<int32_t, int32_t>>{{30, 30}, {80, 80}}));
}

TEST_F(WorldMapBackgroundLayerTest, AWaitingMarchAsksAtMostOnceASecond)
{
    March waiting;
    waiting.kind = 2;
    waiting.stage = 1;  // arrived, the server has not answered yet
    waiting.elapsed = 12000;
    enterMap(cells({}, {march(waiting)}));
    const size_t before = server.frames().size();
    MISocket* socket = MISocket::sharedSocket();
    // One pump at a time on the fixture's clock: a query is seen in the pump that sent it, and
    // its answer is queued whole before the next pump, however slow the machine.
    std::vector<int64_t> sentAt;
    for (int pump = 0; pump < 20; ++pump) {
        pumpOnce();
        if (!background()->isQueryInFlight()) continue;
        sentAt.push_back(currentTimeMillis());
        std::vector<LoopbackServer::Frame> asked;
        ASSERT_TRUE(eventually([&] {
            asked = queryFramesAfter(before);
            return asked.size() >= sentAt.size();
        }));
        ASSERT_EQ(asked.size(), sentAt.size());
        const unsigned int queued = socket->getEventCount();
        server.reply(asked.back().serial, cells({}, {march(waiting)}).bytes());
        // The bytes received, then the message.
        ASSERT_TRUE(eventually([&] { return socket->getEventCount() >= queued + 2; }));
    }
    ASSERT_GE(sentAt.size(), 2u);
    for (size_t i = 1; i < sentAt.size(); ++i)
        EXPECT_GE(sentAt[i] - sentAt[i - 1], WorldMapBackgroundLayer::kQueryIntervalMillis) << i;
}

TEST_F(WorldMapBackgroundLayerTest, AHarvestTurningHomeEmptiesItsSiteByItsLoadOnce)
{
    struct Case
    {
        int64_t amount;
        int64_t left;  // -1: the site became vacant land
    };
    for (const Case& c : {Case{900, 600}, Case{300, -1}, Case{200, -1}}) {
        March harvest;
        harvest.kind = 0;
        harvest.targetRow = 56;
        harvest.targetColumn = 55;
        harvest.load = 300;
        harvest.elapsed = 19500;  // half a second before it turns home
        enterMap(cells({site(56, 55, c.amount)}, {march(harvest)}));
        for (int i = 0; i < 12; ++i) pumpOnce();
        WorldMapItem* item = mapWindow()->getItem(56, 55);
        ASSERT_NE(item, nullptr);
        if (c.left < 0) {
            EXPECT_EQ(item->getType(), -1) << c.amount;
        } else {
            ASSERT_EQ(item->getType(), 1);
            EXPECT_EQ(static_cast<WorldMapItemResource*>(item)->getAmount(), c.left);
        }
        expectOneSpritePerCellInView();
        ASSERT_NE(spriteAt(56, 55), nullptr);
        EXPECT_EQ(spriteAt(56, 55)->getCellImage()->isVisible(), c.left >= 0);
    }
}

// A site emptied while a popup covers the map redraws the map without its trails: the popup
// dropped them, and they come back only when it closes.
TEST_F(WorldMapBackgroundLayerTest, ASiteEmptiedUnderAPopupDrawsNoTrailsUntilThePopupCloses)
{
    March harvest;
    harvest.kind = 0;
    harvest.targetRow = 56;
    harvest.targetColumn = 55;
    harvest.load = 300;
    harvest.elapsed = 17000;  // three seconds before it turns home
    enterMap(cells({site(56, 55, 300)}, {march(harvest)}));
    // Staying at the site it has no trail; home-bound it has one.
    CoordSearchPopupLayer* popup = CoordSearchPopupLayer::create();
    map->showPopup(popup);
    settle();
    EXPECT_EQ(container()->getTrailSprites()->count(), 0u);
    for (int i = 0; i < 12; ++i) pumpOnce();
    WorldMapItem* item = mapWindow()->getItem(56, 55);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->getType(), -1);
    EXPECT_EQ(container()->getTrailSprites()->count(), 0u);
    EXPECT_EQ(container()->getItemSprites()->count(), 0u);
    popup->onCloseButton();
    settle();
    settle();
    EXPECT_EQ(container()->getTrailSprites()->count(), 1u);
    expectOneSpritePerCellInView();
}

TEST_F(WorldMapBackgroundLayerTest, ARandomTeleportRecentresTheMapOnTheNewCityWithAQuery)
{
    enterMap(someCells());
    size_t before = server.frames().size();
    MI::sharedMI()->sendProtocol(new ProtocolMapTeleport(mapWindow(), -1, -1), true);
    waitForFrames(before + 1);
    // The item count, the new city at (300, 400), then the window.
    answer(server.frames()[before], Wire().i32(1050).i32(0).i32(300).i32(400).add(cells({})));
    EXPECT_EQ(Player::sharedPlayer()->getCityY(), 300);
    EXPECT_EQ(map->getShownCenterRow(), 300);
    EXPECT_EQ(map->getShownCenterColumn(), 400);
    waitForFrames(before + 2);
    EXPECT_EQ(queriesAfter(before), (std::vector<std::pair<int32_t, int32_t>>{{300, 400}}));
}

TEST_F(WorldMapBackgroundLayerTest, RepliesOutsideTheWindowAndUnknownPhasesDrawNothing)
{
    March unknown;
    unknown.stage = 2;
    unknown.elapsed = 500000;  // long finished
    enterMap(cells({city(10, 10, owner(7, "Far")), Wire().i32(9).i32(56).i32(56).i32(1)}, {march(unknown)}));
    expectOneSpritePerCellInView();
    EXPECT_EQ(mapWindow()->getItem(10, 10), nullptr);
    EXPECT_EQ(container()->getMarchSprites()->count(), 0u);
}
