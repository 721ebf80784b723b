#include <gtest/gtest.h>

#include <tinyxml.h>

#include <map>
#include <string>
#include <vector>

#include "city/BuildingRules.h"
#include "ServerTestSupport.h"
#include "support/TemporaryFolder.h"
#include "data/city/Building.h"
#include "data/city/BuildingData.h"
#include "data/city/Wonder.h"
#include "data/items/GemShopItemData.h"
#include "framework/net/MISocketBuffer.h"
#include "game/data/SampleGameData.h"
#include "game/model/ModelTestSupport.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "model/orders/PendingOrder.h"
#include "model/orders/PendingOrderBuilding.h"
#include "protocol/alliance/ProtocolReinforcementQuery.h"
#include "protocol/city/ProtocolBuildingLevelUp.h"
#include "protocol/city/ProtocolBuildingQueryStronghold.h"
#include "protocol/city/ProtocolBuildingQueryWonder.h"
#include "protocol/city/ProtocolBuildingQueryWorker.h"
#include "protocol/city/ProtocolPrisonerQuery.h"
#include "protocol/gear/ProtocolGemShopQuery.h"
#include "protocol/orders/ProtocolPendingOrderQueryHelp.h"
#include "protocol/orders/ProtocolPendingOrderSpeedUp.h"
#include "protocol/quests/ProtocolEventQuery.h"

namespace {

// The reply's header (0, result, and the error code of a failure) and its fields.
struct Reply
{
    int32_t result = -1;
    int32_t error = 0;
    WireBytes fields;
};

Reply split(const WireBytes& payload)
{
    Reply reply;
    if (payload.size() < 8) return reply;
    reply.result = readBigEndian32(payload.data() + 4);
    size_t at = 8;
    if (reply.result != 0 && payload.size() >= 12) {
        reply.error = readBigEndian32(payload.data() + 8);
        at = 12;
    }
    reply.fields.assign(payload.begin() + static_cast<std::ptrdiff_t>(at), payload.end());
    return reply;
}

MISocketBuffer* bufferOf(const WireBytes& bytes)
{
    auto* buffer = new MISocketBuffer(static_cast<int32_t>(bytes.size()) + 1);
    if (!bytes.empty()) buffer->writeBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    return buffer;
}

// The push registration id of the tests' installation, which its platform accounts are bound to.
constexpr const char* kInstallation = "5f0c2b9e4a7d4e21b3c8a6f1d09e7b42";

Wire registerRequest(int32_t type, const std::string& platformUserId)
{
    Wire w;
    w.i32(40001).i32(2).i32(2).str(kInstallation).i32(type).str("");
    if (type >= 2) w.str(platformUserId);
    return w;
}

Wire loginRequest(int32_t type, bool relogin, const Wire& credentials)
{
    return Wire()
        .i32(40002)
        .i32(2)
        .i32(2)
        .str(kInstallation)
        .i32(type)
        .i32(0)
        .i32(relogin ? 1 : 0)
        .i32(1)
        .add(credentials);
}

class GameServiceTest : public ModelTest
{
protected:
    // The record of a successful reply read by the client's reader into the current player;
    // what follows the record is left in `rest`.
    Player* readPlayer(const WireBytes& payload, WireBytes* rest = nullptr)
    {
        const Reply reply = split(payload);
        EXPECT_EQ(reply.result, 0) << reply.error;
        MISocketBuffer* buffer = bufferOf(reply.fields);
        Player* player = Player::create();
        const bool read = player->readFromBuffer(buffer);
        EXPECT_TRUE(read);
        EXPECT_FALSE(buffer->isOverrun());
        if (rest != nullptr) {
            rest->resize(static_cast<size_t>(buffer->getRemaining()));
            if (!rest->empty()) buffer->readBytes(rest->data(), static_cast<int32_t>(rest->size()));
        } else {
            EXPECT_EQ(buffer->getRemaining(), 0);
        }
        buffer->release();
        Player::setSharedPlayer(player);
        player->release();
        return player;
    }

    // The client's request as it encodes it, answered, and the answer decoded by the request as
    // the socket hands it over (after the reply marker). False when bytes were left or missing.
    bool exchange(MIProtocol* request)
    {
        const WireBytes payload = service.answer(encodedBytes(request), session);
        if (payload.size() < 4) return false;
        MISocketBuffer* buffer = bufferOf(WireBytes(payload.begin() + 4, payload.end()));
        request->setReceiveBuffer(buffer);
        buffer->release();
        request->decode();
        return !buffer->isOverrun() && buffer->getRemaining() == 0;
    }

    // The client's level-up of one of the current player's buildings, exchanged.
    ProtocolBuildingLevelUp* levelUp(int32_t building)
    {
        auto* request = new ProtocolBuildingLevelUp(Player::sharedPlayer()->getBuildingData(building));
        request->autorelease();
        EXPECT_TRUE(exchange(request)) << building;
        return request;
    }

    SampleGameData data;
    CapturedLog quiet;
    int64_t serverNow = 7000000;
    GameService service = sampleService(9001, [this] { return serverNow; });
    ServerSession session;
};

TEST_F(GameServiceTest, ChannelRegisterGivesANewPlayerWithTheBundlesCityAndLoginFindsIt)
{
    ASSERT_FALSE(data.failed);
    Player* player = readPlayer(service.answer(registerRequest(20, "123456789").bytes(), session));
    EXPECT_TRUE(player->isLoaded());
    const int64_t id = player->getPlayerId();
    EXPECT_GT(id, 0);
    EXPECT_FALSE(std::string(player->getUsername()->getCString()).empty());
    EXPECT_EQ(player->getAllianceId(), -1);
    ASSERT_NE(player->getHero(), nullptr);
    EXPECT_EQ(player->getHero()->getLevel(), 1);

    // Every building of the bundle stands at level 1 and is known to the client's data.
    const GameService::City city = GameService::cityOf(sampleBytes("buildings.xml"));
    ASSERT_FALSE(city.empty());
    ASSERT_EQ(player->getBuildings()->count(), city.size());
    for (unsigned int i = 0; i < city.size(); ++i) {
        auto* building = static_cast<BuildingData*>(player->getBuildings()->objectAtIndex(i));
        ASSERT_NE(building->getBuilding(), nullptr) << city[i].first;
        EXPECT_EQ(building->getBuilding()->getId(), city[i].first);
        EXPECT_EQ(building->getLevel(), 1);
    }

    // The type-20 login sends the platform user id only, beside the installation's push
    // registration id, and finds the same player.
    EXPECT_EQ(readPlayer(service.answer(loginRequest(20, false, Wire().str("123456789")).bytes(), session))
                  ->getPlayerId(),
              id);
    // Registering the same channel account again from its installation gives it back rather than
    // a second player.
    EXPECT_EQ(readPlayer(service.answer(registerRequest(20, "123456789").bytes(), session))->getPlayerId(),
              id);
    EXPECT_EQ(service.playerCount(), 1u);

    const Reply unknown = split(service.answer(loginRequest(20, false, Wire().str("555")).bytes(), session));
    EXPECT_EQ(unknown.result, 1);
    EXPECT_EQ(unknown.error, 20009);
    EXPECT_TRUE(unknown.fields.empty());
}

TEST_F(GameServiceTest, OwnAccountsLogInWithTheirNameAndPassword)
{
    ASSERT_FALSE(data.failed);
    Player* made = readPlayer(service.answer(registerRequest(0, "").bytes(), session));
    const std::string username = made->getUsername()->getCString();
    const std::string password = made->getPassword()->getCString();
    const int64_t id = made->getPlayerId();
    EXPECT_FALSE(password.empty());
    EXPECT_NE(readPlayer(service.answer(registerRequest(1, "").bytes(), session))->getPlayerId(), id);

    EXPECT_EQ(readPlayer(
                  service.answer(loginRequest(0, false, Wire().str(username).str(password)).bytes(), session))
                  ->getPlayerId(),
              id);

    // A re-login (here of a type-20 player's saved name) sends the rated flag and gets an
    // empty reward list after the record.
    WireBytes rest;
    readPlayer(
        service.answer(loginRequest(20, true, Wire().str(username).str(password).i32(0)).bytes(), session),
        &rest);
    EXPECT_EQ(rest, Wire().i32(0).bytes());

    struct Case
    {
        const char* name;
        Wire request;
        int32_t error;
    };
    const std::vector<Case> failures = {
        {"wrong password", loginRequest(1, false, Wire().str(username).str("nope")), 20010},
        {"no such account", loginRequest(0, false, Wire().str("nobody").str(password)), 20009},
        {"cut short", loginRequest(0, false, Wire().str(username)), 20004},
        {"unknown message", Wire().i32(40999), 20004},
    };
    for (const Case& c : failures) {
        const Reply reply = split(service.answer(c.request.bytes(), session));
        EXPECT_EQ(reply.result, 1) << c.name;
        EXPECT_EQ(reply.error, c.error) << c.name;
    }
    // The keep-alive is answered with a frame without payload.
    EXPECT_TRUE(service.answer(Wire().i32(0).bytes(), session).empty());
}

TEST_F(GameServiceTest, AResetServiceKeepsNothingOfItsSessionsInMemoryOrInItsDatabase)
{
    TemporaryFolder folder;
    const std::string database = folder.file("players.sqlite");
    const GameService::Clock clock = [] { return int64_t{7000000}; };
    GameService service = sampleService(9001, clock, database);
    const auto session = [&service]() {
        ServerSession s;
        EXPECT_EQ(split(service.answer(registerRequest(20, "r").bytes(), s)).result, 0);
        return s;
    };
    ServerSession first = session();
    const int64_t firstId = service.player(0).id;
    service.player(0).gold = 10000;
    for (const Wire& request : {Wire().i32(40501).i32(0), Wire().i32(40301).str("Gone").i32(1), Wire().i32(40102).i32(1),
                                Wire().i32(40101).i32(0).str("hello"), Wire().i32(40101).i32(1).str("ours")})
        ASSERT_EQ(split(service.answer(request.bytes(), first)).result, 0);
    ASSERT_NE(service.alliances().named("Gone"), nullptr);
    const int64_t alliance = service.alliances().named("Gone")->id;

    service.reset();
    EXPECT_EQ(service.playerCount(), 0u);
    EXPECT_EQ(service.msUntilNextDue(), -1);
    EXPECT_EQ(service.alliances().named("Gone"), nullptr);
    EXPECT_TRUE(service.chatLines(1).empty());
    EXPECT_TRUE(service.chatLines(-static_cast<int32_t>(alliance)).empty());
    {
        GameService reopened = sampleService(9001, clock, database);
        EXPECT_EQ(reopened.playerCount(), 0u);
        EXPECT_EQ(reopened.alliances().named("Gone"), nullptr);
    }
    // The next session runs as on a new service.
    session();
    EXPECT_EQ(service.player(0).id, firstId);
    EXPECT_EQ(service.player(0).mailBox.mails.size(), 1u);  // the welcome letter
}

// The fuzz target's sessions start from a kept player instead of registering (and hashing a
// password) each time: the start comes back whole, in memory and in the database, whether the
// session's changes were committed or are in a pass still open.
TEST_F(GameServiceTest, AResetServiceComesBackToTheStartItKept)
{
    for (const bool inPass : {false, true}) {
        SCOPED_TRACE(inPass ? "changes of an open pass" : "committed changes");
        TemporaryFolder folder;
        const std::string database = folder.file("players.sqlite");
        GameService service = sampleService(9001, [] { return int64_t{7000000}; }, database);
        ServerSession session;
        ASSERT_EQ(split(service.answer(registerRequest(20, "r").bytes(), session)).result, 0);
        service.keepAsStart();
        const ServerPlayer start = service.player(0);
        if (inPass) service.beginPass();
        service.player(0).gold = 10000;
        for (const Wire& request : {Wire().i32(40501).i32(0), Wire().i32(40301).str("Gone").i32(1),
                                    Wire().i32(40102).i32(1), Wire().i32(40101).i32(0).str("hello"),
                                    registerRequest(20, "other")})
            ASSERT_EQ(split(service.answer(request.bytes(), session)).result, 0);

        service.reset();
        ASSERT_EQ(service.playerCount(), 1u);
        EXPECT_TRUE(service.player(0) == start);
        EXPECT_EQ(service.alliances().named("Gone"), nullptr);
        EXPECT_TRUE(service.chatLines(1).empty());
        const std::vector<ServerPlayer> saved = ServerStore(database).load();
        ASSERT_EQ(saved.size(), 1u);
        EXPECT_TRUE(saved[0] == start);
        EXPECT_EQ(saved[0].mailBox.mails.size(), 1u);
    }
}

TEST_F(GameServiceTest, ResourceListNamesEveryServedFileWithItsLengthAndDigest)
{
    const ResourceList& resources = service.resources();
    TiXmlDocument document;
    document.Parse(resources.listDocument().c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(document.Error());
    const TiXmlElement* root = document.FirstChildElement("res_files");
    ASSERT_NE(root, nullptr);

    std::map<std::string, int32_t> indexOf;
    int32_t index = 0;
    for (const TiXmlElement* e = root->FirstChildElement("res_file"); e != nullptr;
         e = e->NextSiblingElement("res_file"), ++index) {
        const std::string path = e->Attribute("file_path_name");
        indexOf[path] = index;
        // What 30002 hands out for the index is the file the entry describes.
        const Reply reply = split(service.answer(Wire().i32(30002).i32(2).i32(index).bytes(), session));
        ASSERT_EQ(reply.result, 0) << path;
        ASSERT_GE(reply.fields.size(), 4u);
        const WireBytes content(reply.fields.begin() + 4, reply.fields.end());
        EXPECT_EQ(readBigEndian32(reply.fields.data()), static_cast<int32_t>(content.size())) << path;
        EXPECT_EQ(std::to_string(content.size()), e->Attribute("length")) << path;
        EXPECT_EQ(ResourceList::md5(content), e->Attribute("md5")) << path;
        if (path != "server_list.xml") {
            EXPECT_EQ(content, sampleBytes(path)) << path;
        }
    }
    // The bundle's files, those of the language folders too, with the generated server list.
    for (const char* path : {"buildings.xml", "stringsRes.xml", "cn/stringsRes.xml", "server_list.xml"}) {
        EXPECT_EQ(indexOf.count(path), 1u) << path;
    }
    EXPECT_EQ(indexOf.count("res_list.xml"), 0u);
    // The served server list keeps the bundle's servers, all at this server's game port.
    const ResourceList::File* list = resources.file(indexOf["server_list.xml"]);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GameService::localPorts(list->content), std::vector<int>{9001});
    EXPECT_EQ(GameService::localPorts(sampleBytes("server_list.xml")), (std::vector<int>{9001, 9003, 9002}));
    EXPECT_NE(std::string(list->content.begin(), list->content.end()).find("id=\"3\""), std::string::npos);

    EXPECT_EQ(split(service.answer(Wire().i32(30002).i32(2).i32(index).bytes(), session)).error, 20004);
    EXPECT_EQ(split(service.answer(Wire().i32(30002).i32(2).i32(-1).bytes(), session)).error, 20004);
}

TEST(GameServiceFilesTest, TheServedConfigAndServerListNameThePortsTheServerListensOn)
{
    const auto updatePortOf = [](const WireBytes& config) {
        TiXmlDocument document;
        document.Parse(std::string(config.begin(), config.end()).c_str(), nullptr, TIXML_ENCODING_UTF8);
        const TiXmlElement* root = document.RootElement();
        int port = 0;
        if (root == nullptr || std::string(root->Value()) != "config" ||
            std::string(root->Attribute("update_server_ip") ? root->Attribute("update_server_ip") : "") != "127.0.0.1" ||
            root->QueryIntAttribute("update_server_port", &port) != TIXML_SUCCESS)
            return -1;
        return port;
    };
    // The bundle's config names 9000; served from ports 9100 and 9101 it names those.
    ASSERT_EQ(updatePortOf(sampleBytes("config.xml")), 9000);
    const ResourceList served = GameService::servedFiles(SourceTree::sampleResources(), 9100, 9101);
    EXPECT_EQ(updatePortOf(served.content("config.xml")), 9100);
    EXPECT_EQ(GameService::localPorts(served.content("server_list.xml")), std::vector<int>{9101});

    // A folder without either file still hands out both.
    TemporaryFolder empty;
    const ResourceList bare = GameService::servedFiles(empty.path(), 9200, 9201);
    EXPECT_EQ(updatePortOf(bare.content("config.xml")), 9200);
    EXPECT_EQ(GameService::localPorts(bare.content("server_list.xml")), std::vector<int>{9201});
}

TEST_F(GameServiceTest, ListQueryAnswersByTheClientsDigestAndVersion)
{
    const ResourceList& resources = service.resources();
    const auto query = [&](int32_t version, const std::string& digest) {
        return split(service.answer(Wire().i32(30001).i32(version).i32(2).i32(20).i32(2).str(digest).bytes(),
                                    session));
    };
    const Reply stale = query(2, "0");
    EXPECT_EQ(stale.result, 1);
    EXPECT_EQ(stale.error, 20005);
    EXPECT_EQ(stale.fields, Wire().str(resources.listDocument()).bytes());
    EXPECT_EQ(query(2, resources.listDigest()).result, 0);
    EXPECT_EQ(query(1, "0").error, 20014);
}

TEST_F(GameServiceTest, TheCitysQueriesAreAnsweredForTheLoggedInPlayerAsTheClientReadsThem)
{
    ASSERT_FALSE(data.failed);
    // Before a login the connection has no player to answer for.
    auto* early = new ProtocolBuildingQueryStronghold();
    ASSERT_TRUE(exchange(early));
    EXPECT_EQ(early->getResult(), 1);
    EXPECT_EQ(early->getErrorCode(), 20004);
    early->release();

    Player* player = readPlayer(service.answer(registerRequest(20, "42").bytes(), session));
    // Values the replies must overwrite.
    player->setStationedTroop(9);
    player->setFarmerCount(3);
    player->setAllianceId(12);
    player->setGold(1);
    // An order of an id the player does not have.
    PendingOrder* unheldOrder = PendingOrder::createByType(0);
    unheldOrder->autorelease();
    unheldOrder->setOrderId(987654);

    struct Case
    {
        const char* name;
        MIProtocol* request;
        int32_t error;  // 0 for a success
        std::function<void(MIProtocol*)> check;
    };
    const std::vector<Case> cases = {
        {"stronghold", new ProtocolBuildingQueryStronghold(), 0,
         [&](MIProtocol*) { EXPECT_EQ(player->getStationedTroop(), 0); }},
        {"wonder", new ProtocolBuildingQueryWonder(0), 0,
         [](MIProtocol* m) {
             Wonder* wonder = static_cast<ProtocolBuildingQueryWonder*>(m)->getWonder();
             ASSERT_NE(wonder, nullptr);
             EXPECT_EQ(wonder->getKing(), nullptr);
             EXPECT_EQ(wonder->getProtectionEndTime(), -1);
         }},
        {"prisoners", new ProtocolPrisonerQuery(), 0,
         [](MIProtocol* m) {
             EXPECT_EQ(static_cast<ProtocolPrisonerQuery*>(m)->getPrisoners()->count(), 0u);
         }},
        {"reinforcements", new ProtocolReinforcementQuery(), 0,
         [](MIProtocol* m) {
             EXPECT_EQ(static_cast<ProtocolReinforcementQuery*>(m)->getUnits()->count(), 0u);
         }},
        {"events", new ProtocolEventQuery(), 0, nullptr},
        {"workers", new ProtocolBuildingQueryWorker(), 0,
         [&](MIProtocol*) {
             EXPECT_EQ(player->getFarmerCount(), 0);
             EXPECT_EQ(player->getFood(), 5000);
             EXPECT_EQ(player->getMilitia(), 500);
         }},
        // Alliance help without an alliance: the client learns it has none.
        {"alliance help", new ProtocolPendingOrderQueryHelp(0, 0), 20025,
         [&](MIProtocol*) { EXPECT_EQ(player->getAllianceId(), -1); }},
        {"own help requests", new ProtocolPendingOrderQueryHelp(1, 0), 0,
         [](MIProtocol* m) {
             EXPECT_EQ(static_cast<ProtocolPendingOrderQueryHelp*>(m)->getOrders()->count(), 0u);
         }},
        {"gem merchant", new ProtocolGemShopQuery(), 0,
         [&](MIProtocol*) {
             EXPECT_EQ(player->getGold(), 100);
             CCArray* offers = player->getGemShopItems();
             // The merchant's six offers, drawn from the bundle's gems.
             ASSERT_EQ(offers->count(), 6u);
             for (unsigned int i = 0; i < offers->count(); ++i) {
                 auto* offer = static_cast<GemShopItemData*>(offers->objectAtIndex(i));
                 EXPECT_NE(offer->getItem(), nullptr) << i;
                 EXPECT_GT(offer->getPrice(), 0) << i;
             }
         }},
        // A speed-up of an order the player does not have.
        {"speed-up", new ProtocolPendingOrderSpeedUp(unheldOrder, nullptr), 20009, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(exchange(c.request));
        EXPECT_EQ(c.request->getResult(), c.error == 0 ? 0 : 1);
        if (c.error != 0) {
            EXPECT_EQ(c.request->getErrorCode(), c.error);
        }
        if (c.check) c.check(c.request);
        c.request->release();
    }
}

TEST_F(GameServiceTest, ALevelUpStartsItsOrderWithTheCostsPaidAndItsEndPushesTheNewLevel)
{
    ASSERT_FALSE(data.failed);
    Player* player = readPlayer(service.answer(registerRequest(20, "42").bytes(), session));

    // What the rules refuse changes nothing: a building whose prerequisite is missing (the error
    // the level-up popup answers with its own toast, not the box of an unknown failure), one the
    // player does not have.
    EXPECT_EQ(levelUp(1)->getErrorCode(), 20025);
    const Reply unknown = split(service.answer(Wire().i32(40501).i32(99).bytes(), session));
    EXPECT_EQ(unknown.error, 20004);

    // The stronghold's second level: its order runs for the level's time less the first
    // level's 2% build-time bonus, and the notices take its costs off the player's resources.
    ProtocolBuildingLevelUp* started = levelUp(0);
    ASSERT_EQ(started->getResult(), 0);
    PendingOrder* order = started->getOrder();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->getDuration(), player->getBuildDuration(480000));
    EXPECT_EQ(order->getDuration(), 470400);
    EXPECT_EQ(order->getRemainingTime(), 470400);
    EXPECT_EQ(static_cast<PendingOrderBuilding*>(order)->getNumber(), 2);
    EXPECT_EQ(player->getPendingOrders()->count(), 1u);
    EXPECT_EQ(player->getFood(), 5000 - 2000);
    EXPECT_EQ(player->getSilver(), 5000 - 1200);
    EXPECT_EQ(player->getOre(), 2000 - 800);
    // One building at a time.
    EXPECT_EQ(levelUp(8)->getErrorCode(), 20008);

    // Nothing is due before the order's end; then its completion is pushed to its player.
    serverNow += 470399;
    EXPECT_TRUE(service.takeDuePushes().empty());
    EXPECT_EQ(service.msUntilNextDue(), 1);
    serverNow += 1;
    // The second level reaches the next building quest: that is told after it.
    const std::vector<std::pair<size_t, WireBytes>> pushes = service.takeDuePushes();
    ASSERT_EQ(pushes.size(), 2u);
    const int32_t codes[] = {51002, 51019};
    for (size_t i = 0; i < pushes.size(); ++i) {
        EXPECT_EQ(pushes[i].first, 0u);
        MIProtocol* push = decodeServerPush(pushes[i].second);
        ASSERT_NE(push, nullptr);
        EXPECT_EQ(push->getCode(), codes[i]);
        EXPECT_EQ(push->getReceiveBuffer()->getRemaining(), 0);
        push->release();
    }
    EXPECT_EQ(player->getBuildingLevel(0), 2);
    EXPECT_EQ(player->getPendingOrders()->count(), 0u);
    EXPECT_EQ(service.msUntilNextDue(), -1);

    // The storehouse's second level is met now, 5% quicker with the stronghold's second level.
    ASSERT_EQ(levelUp(8)->getResult(), 0);
    // A login while it runs carries the order with the time left.
    serverNow += 40000;
    Player* again = readPlayer(service.answer(loginRequest(20, false, Wire().str("42")).bytes(), session));
    ASSERT_EQ(again->getPendingOrders()->count(), 1u);
    EXPECT_EQ(static_cast<PendingOrder*>(again->getPendingOrders()->objectAtIndex(0))->getRemainingTime(),
              228000 - 40000);
    EXPECT_EQ(again->getBuildingLevel(0), 2);
    serverNow += 188000;
    // Its end reaches the campaign quests' first goal too, told after it.
    EXPECT_EQ(service.takeDuePushes().size(), 2u);

    // The stronghold's third level uses up an item the player lacks.
    EXPECT_EQ(levelUp(0)->getErrorCode(), 20013);

    // Short of food now: the failure tells the client how much it has.
    const ProtocolBuildingLevelUp* poor = levelUp(1);
    EXPECT_EQ(poor->getErrorCode(), 20013);
    // Less the three the twenty archers ate in the twelve minutes since the start.
    EXPECT_EQ(again->getFood(), 5000 - 2000 - 2000 - 3);

    // The building quests of levels 1 and 2 give food, ore and the item; the third level then
    // starts, and its notices take the item with the resources.
    for (int claim = 0; claim < 2; ++claim)
        EXPECT_EQ(split(service.answer(Wire().i32(40802).i32(1).i32(0).bytes(), session)).result, 0) << claim;
    ProtocolBuildingLevelUp* third = levelUp(0);
    ASSERT_EQ(third->getResult(), 0) << third->getErrorCode();
    ASSERT_NE(third->getOrder(), nullptr);
    EXPECT_EQ(static_cast<PendingOrderBuilding*>(third->getOrder())->getNumber(), 3);
    Player* now = Player::sharedPlayer();
    EXPECT_EQ(now->getFood(), 5000 - 2000 - 2000 - 3 + 1000 + 2000 - 3000);
    EXPECT_EQ(now->getOre(), 2000 - 800 - 800 + 2000 - 1500);
    EXPECT_EQ(now->getItemCount(500), 0);
    // Used up: a login finds none left.
    Player* last = readPlayer(service.answer(loginRequest(20, false, Wire().str("42")).bytes(), session));
    EXPECT_EQ(last->getItemCount(500), 0);
}

TEST_F(GameServiceTest, LevelRulesLeaveOutWhatTheBuildingsFileCannotMean)
{
    const auto levelOf = [](const std::string& levelXml) {
        const std::string file = "<buildings><building id=\"4\">" + levelXml + "</building></buildings>";
        const BuildingRules rules = BuildingRules::parse(WireBytes(file.begin(), file.end()));
        return rules.level(4, 2) != nullptr;
    };
    EXPECT_TRUE(levelOf("<building_level level=\"2\" duration=\"60000\"><cost type=\"resource\" status=\"food\" "
                        "amount=\"5\"/></building_level>"));
    const std::vector<std::string> refused = {
        "<building_level level=\"2\" duration=\"-1\"/>",
        "<building_level level=\"2\" duration=\"1e300\"/>",
        "<building_level level=\"2\" duration=\"nan\"/>",
        "<building_level level=\"2\"/>",
        "<building_level level=\"2\" duration=\"1\"><cost type=\"resource\" status=\"food\" amount=\"-5\"/>"
        "</building_level>",
        "<building_level level=\"2\" duration=\"1\"><cost type=\"item\" amount=\"1\"/></building_level>",
        "<building_level level=\"2\" duration=\"1\"><prerequisite type=\"build_level\" param=\"x\"/>"
        "</building_level>",
    };
    for (const std::string& level : refused) EXPECT_FALSE(levelOf(level)) << level;
    EXPECT_EQ(BuildingRules::parse(sampleBytes("buildings.xml")).level(0, 4), nullptr);
    const std::string broken = "<buildings><building id=\"4\">";
    EXPECT_EQ(BuildingRules::parse(WireBytes(broken.begin(), broken.end())).level(4, 1), nullptr);
}

}  // namespace
