/*
 * Runs the client's map and march screens against a game service on its own thread, over a real
 * socket, and follows one harvest from launch to homecoming. Setup seeds a player in a database
 * file before the thread starts, then connects the client's shared socket to the thread's port.
 * The test thread pumps the client itself, so replies and pushes take effect only while it pumps.
 * Time on the service is the atomic counter that the test moves on, which makes every arrival
 * exact. The service must outlive its thread, so the thread is stopped first wherever both go.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "support/Patience.h"
#include "ServerSocketClient.h"
#include "ServerTestSupport.h"
#include "data/ServerInfo.h"
#include "data/ServerInfoCache.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "data/troops/TroopData.h"
#include "framework/MI.h"
#include "framework/Profile.h"
#include "framework/net/MISocket.h"
#include "framework/ui/MIMenuItemImage.h"
#include "game/screens/worldmap/MarchTestSupport.h"
#include "model/army/TroopArmy.h"
#include "model/map/WorldMap.h"
#include "model/map/WorldMapItemResource.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "protocol/account/ProtocolLogin.h"
#include "protocol/army/TroopParam.h"
#include "protocol/map/ProtocolMapQuery.h"
#include "screens/worldmap/ArmyListPopupLayer.h"
#include "screens/worldmap/ArmyListTableView.h"
#include "screens/worldmap/AttackPreparePopupLayer.h"
#include "screens/worldmap/MapItemResourcePopupLayer.h"
#include "screens/worldmap/WorldMapForegroundLayer.h"
#include "support/TemporaryFolder.h"

namespace {

constexpr int32_t kSwordsman = 1;
constexpr int32_t kTrained = 50;
constexpr int32_t kMarchCountEffect = 48;

// The service over a database file, built in place.
struct HostedService
{
    // The member is initialised straight from the call's result, which lets a unique_ptr own the
    // service without a separate GameService being moved into the heap object.
    HostedService(const std::string& database, GameService::Clock clock)
        : service(sampleService(9001, std::move(clock), database))
    {
    }
    GameService service;
};

// The map and march screens of the client, registered as the application registers them, against
// the local server's service on a thread of its own: a player of its store with stronghold level 5
// (harvest is open) and swordsmen at home, the service's clock moved on by the test. The bundle's
// stronghold has no fifth level to let an army out: a boost of the march count does.
class MarchLocalServerTest : public MarchScreenTest
{
protected:
    void SetUp() override
    {
        MarchScreenTest::SetUp();
        // A fatal failure in the base setup returns only from the base method, so it has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        // The map as the server lays it out.
        data->bundle.download("gamedata.xml", SampleBundle::sampleFile("gamedata.xml"));
        ASSERT_EQ(GameData::sharedGameData()->load(), 1);

        // The clock is read from the server's thread while the test thread advances it, hence the
        // atomic. The lambda holds this, so the fixture must outlive the service.
        hosted = std::make_unique<HostedService>(database, [this] { return serverNow.load(); });
        service = &hosted->service;
        ASSERT_TRUE(service->storeOk()) << service->storeError();
        playerIndex = service->addPlayer("", &password);
        // The player is edited directly because no server thread is running yet. Once the thread
        // starts, the service is shared with it.
        ServerPlayer& seeded = service->player(playerIndex);
        for (auto& [building, level] : seeded.buildings) {
            if (building == 0) level = 5;
        }
        seeded.troops = {{kSwordsman, kTrained, 0}};
        // The last value lies a day ahead of the service's clock: 7000000 + 86400000 = 93400000
        // ms.
        seeded.hero.boosts.push_back({kMarchCountEffect, 1, serverNow.load() + 86400000});
        // The edits above touch the player in memory; this call writes them to the store, which
        // the test reopens at its end.
        service->savePlayer(playerIndex);
        playerId = seeded.id;
        username = seeded.username;
        thread = std::make_unique<LocalServerThread>(*service);
        ASSERT_TRUE(thread->listening());

        // The client's socket on the local server in place of the scripted one.
        MISocket::resetShared();
        MISocket* socket = MISocket::sharedSocket();
        socket->connect("127.0.0.1", thread->port(), false);
        // The connection is made in the background, so the test waits for the socket's first event
        // before pumping.
        ASSERT_TRUE(eventually([&] { return socket->getEventCount() >= 1; }));
        pumpOnce();
    }

    void TearDown() override
    {
        // The client's socket goes first, while the server still runs, and the thread goes before
        // the service it works on. A test may already have reset the last two; resetting an empty
        // unique_ptr does nothing.
        MISocket::resetShared();
        MarchScreenTest::TearDown();
        Profile::purgeSharedProfile();
        thread.reset();
        hosted.reset();
    }

    // Pumps until the request's connecting overlay is gone.
    void waitForOverlay()
    {
        // No current main layer counts as not ready yet. A timeout is a non-fatal failure, so the
        // caller carries on after it.
        EXPECT_TRUE(eventually([&] {
            pumpOnce();
            MIMainLayer* current = MIMainLayer::getCurrentMainLayer();
            return current != nullptr && current->getConnectingLayer() == nullptr;
        }, kPatience));
    }

    // Pumps before each check, so the condition sees the effects of what has just arrived. Gives
    // false when patience runs out, and the caller has to assert it.
    bool pumpUntil(const std::function<bool()>& done)
    {
        return eventually([&] {
            pumpOnce();
            return done();
        }, kPatience);
    }

    void logIn()
    {
        auto* server = static_cast<ServerInfo*>(ServerInfoCache::sharedServerInfoCache()->getServers()->objectAtIndex(0));
        auto* login = new ProtocolLogin(server, false, false);
        login->setUsername(CCString::create(username));
        login->setPassword(CCString::create(password));
        MI::sharedMI()->sendProtocol(login, true);
        // Waits for the seeded player's id rather than for any player, which proves that the login
        // reached the stored account. An assertion here leaves only this helper, so callers wrap
        // it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(pumpUntil([&] {
            Player* player = Player::sharedPlayer();
            return player != nullptr && player->getPlayerId() == playerId;
        }));
        waitForOverlay();
    }

    // The map around the player's city, as the city's map button opens it.
    void enterTheMap()
    {
        Player* player = Player::sharedPlayer();
        // Rows are the city's Y and columns its X, in that order, here and in the query.
        WorldMap* window = WorldMap::createAround(player->getCityY(), player->getCityX());
        MI::sharedMI()->sendProtocol(new ProtocolMapQuery(window, player->getCityY(), player->getCityX()), true);
        waitForOverlay();
        MI::sharedMI()->replaceMainLayer(WorldMapMainLayer::create(window), nullptr);
        // Released only after the query has finished and the layer has been created from it, as
        // both use the window.
        window->release();
        settle();
        map = dynamic_cast<WorldMapMainLayer*>(MIMainLayer::getCurrentMainLayer());
        ASSERT_NE(map, nullptr);
    }

    // Scans the loaded window by row and then column for the resource site with the fewest steps
    // to the city, or null if there is none. With the city at row 10, column 10, a site at row 12,
    // column 9 is 2 + 1 = 3 away. On a tie the first one found stays, since only a smaller
    // distance replaces it.
    WorldMapItemResource* nearestSite() const
    {
        Player* player = Player::sharedPlayer();
        WorldMap* window = mapWindow();
        WorldMapItemResource* best = nullptr;
        int64_t bestDistance = 0;
        for (int32_t r = window->getOriginRow(); r < window->getOriginRow() + window->getRowCount(); ++r) {
            for (int32_t c = window->getOriginColumn(); c < window->getOriginColumn() + window->getColumnCount(); ++c) {
                auto* site = dynamic_cast<WorldMapItemResource*>(window->getItem(r, c));
                if (site == nullptr) continue;
                const int64_t distance = std::abs(int64_t{r} - player->getCityY()) + std::abs(int64_t{c} - player->getCityX());
                if (best == nullptr || distance < bestDistance) {
                    best = site;
                    bestDistance = distance;
                }
            }
        }
        return best;
    }

    // Moves the server's clock on and wakes its loop, which pushes what fell due meanwhile.
    void runServerClock(int64_t ms)
    {
        // The clock moves before the nudge, so the woken loop already sees the new time. The nudge
        // has a connection of its own; what is pushed to the client still needs pumping by the
        // caller.
        serverNow += ms;
        ServerSocketClient nudge(thread->port());
        ASSERT_TRUE(nudge.connected());
        EXPECT_TRUE(nudge.exchange(WireBytes{}).has_value());
    }

    // Null unless the list holds exactly one army. The test asks again after pumping instead of
    // keeping the pointer, since a push may change the rows.
    static PendingOrderTroopMarch* listedMarch(ArmyListPopupLayer* list)
    {
        CCArray* armies = list->getTable()->getData();
        if (armies == nullptr || armies->count() != 1) return nullptr;
        return static_cast<TroopArmy*>(armies->objectAtIndex(0))->getMarch();
    }

    static int32_t troopsAt(const ServerPlayer& player, int32_t troop)
    {
        for (const ServerPlayer::Troop& held : player.troops) {
            if (held.id == troop) return held.count;
        }
        return 0;
    }

    TemporaryFolder folder;
    // Built from folder, so it must stay declared after it.
    std::string database = folder.file("players.sqlite");
    std::atomic<int64_t> serverNow{7000000};
    std::unique_ptr<HostedService> hosted;
    // Borrowed from hosted, and dangling once that is reset.
    GameService* service = nullptr;
    std::unique_ptr<LocalServerThread> thread;
    size_t playerIndex = 0;
    int64_t playerId = 0;
    std::string username;
    std::string password;
};

TEST_F(MarchLocalServerTest, AHarvestSentFromTheMapIsListedArrivesAndBringsItsTroopsHome)
{
    ASSERT_NO_FATAL_FAILURE(logIn());
    Player* player = Player::sharedPlayer();
    ASSERT_NE(player->getTroopData(kSwordsman), nullptr);
    EXPECT_EQ(player->getTroopData(kSwordsman)->getCount(), kTrained);
    ASSERT_NO_FATAL_FAILURE(enterTheMap());

    // The site nearest the city, tapped on the map: its popup, then the march preparation.
    WorldMapItemResource* site = nearestSite();
    ASSERT_NE(site, nullptr);
    const int32_t row = site->getRow();
    const int32_t column = site->getColumn();
    scrollTo(row, column);
    settle();
    auto* popup = openPopup<MapItemResourcePopupLayer>(row, column, MapItemResourcePopupLayer::kTag);
    ASSERT_NE(popup, nullptr);
    tapButton(popup, "harvest");
    settle();
    auto* prepare = shownPopup<AttackPreparePopupLayer>();
    ASSERT_NE(prepare, nullptr);
    tapButton(prepare, "max");
    ASSERT_EQ(prepare->getTroopParams()->count(), 1u);
    // The amount is read back rather than assumed to be all 50, as the button may allow fewer;
    // later checks use kTrained - sent.
    const int32_t sent = static_cast<TroopParam*>(prepare->getTroopParams()->objectAtIndex(0))->getAmount();
    ASSERT_GT(sent, 0);
    tapButton(prepare, "launch_attack");
    waitForOverlay();
    settle();
    EXPECT_EQ(shownPopup<AttackPreparePopupLayer>(), nullptr);
    // The same player object must still be in place, because the test goes on reading troop counts
    // through this pointer.
    EXPECT_EQ(player, Player::sharedPlayer());
    EXPECT_EQ(player->getTroopData(kSwordsman)->getCount(), kTrained - sent);
    ASSERT_EQ(mapWindow()->getMarches()->count(), 1u);

    // The HUD's army button lists it, walking to the site.
    MIMenuItemImage* armyButton = map->getForegroundLayer()->getArmyButton();
    ASSERT_NE(armyButton, nullptr);
    ASSERT_TRUE(armyButton->isVisible());
    tapOn(armyButton);
    settle();
    waitForOverlay();
    settle();
    auto* list = shownPopup<ArmyListPopupLayer>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getListKind(), ArmyListPopupLayer::kOwn);
    PendingOrderTroopMarch* march = listedMarch(list);
    ASSERT_NE(march, nullptr);
    EXPECT_EQ(march->getMarchKind(), 0);
    EXPECT_EQ(march->getStage(), 1);
    EXPECT_EQ(march->getTargetY(), row);
    EXPECT_EQ(march->getTargetX(), column);
    const int64_t move = march->getMoveDuration();
    ASSERT_GT(move, 0);
    snapshot("march-local-server-army-list");

    // Not there a moment early; arrived on time, the row follows the changed order.
    ASSERT_NO_FATAL_FAILURE(runServerClock(move - 1));
    // Nothing is expected to change, so there is no condition to wait for; a few pumps give an
    // early push the chance to show itself.
    for (int i = 0; i < 10; ++i) pumpOnce();
    ASSERT_NE(listedMarch(list), nullptr);
    EXPECT_EQ(listedMarch(list)->getStage(), 1);
    // Completes the walk exactly: with a move of 60000 ms, the clock has gone 59999 and now 1
    // more.
    ASSERT_NO_FATAL_FAILURE(runServerClock(1));
    ASSERT_TRUE(pumpUntil([&] {
        PendingOrderTroopMarch* listed = listedMarch(list);
        return listed != nullptr && listed->getStage() == 2;
    }));
    // Both durations are copied while the march is still listed, as its row is gone after the
    // return.
    const int64_t stay = listedMarch(list)->getStayDuration();
    const int64_t back = listedMarch(list)->getReturnDuration();
    EXPECT_GT(stay, 0);
    EXPECT_EQ(back, move);
    EXPECT_EQ(player->getTroopData(kSwordsman)->getCount(), kTrained - sent);

    // Home again: the row is gone and the troops are in the city.
    ASSERT_NO_FATAL_FAILURE(runServerClock(stay + back));
    ASSERT_TRUE(pumpUntil([&] { return list->getTable()->getData()->count() == 0; }));
    settle();
    EXPECT_EQ(player->getTroopData(kSwordsman)->getCount(), kTrained);
    EXPECT_EQ(player->getTroopData(kSwordsman)->getOtherCount(), 0);

    // The server's player and the one its store kept agree.
    MISocket::resetShared();
    // The thread is stopped before the test reads the service's players directly, and the service
    // is destroyed before a second one opens the same database file.
    thread.reset();
    EXPECT_EQ(troopsAt(service->players()[playerIndex], kSwordsman), kTrained);
    hosted.reset();
    GameService reopened = sampleService(9001, [this] { return serverNow.load(); }, database);
    ASSERT_TRUE(reopened.storeOk());
    ASSERT_EQ(reopened.playerCount(), 1u);
    EXPECT_EQ(troopsAt(reopened.players()[0], kSwordsman), kTrained);
    EXPECT_TRUE(reopened.players()[0].map.marches.empty());
}

}  // namespace
