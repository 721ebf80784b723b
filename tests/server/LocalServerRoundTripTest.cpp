/*
 * Plays the client's real network path against a server on a local port: updating files,
 * registering, logging in and receiving a push. Requests go out through MI and the shared socket;
 * pumpOnce handles what has arrived, and the outcome shows up as a line in the log. The tests wait
 * for such a line and then check the files or the shared player. The fixture must have connected
 * and emptied the log before the first request.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "ServerTestSupport.h"
#include "core/CCString.h"
#include "data/ServerInfo.h"
#include "framework/Profile.h"
#include "game/data/DataTestSupport.h"
#include "game/data/SampleGameData.h"
#include "game/framework/net/SocketTestSupport.h"
#include "game/framework/net/StageTestSupport.h"
#include "model/Player.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "protocol/account/ProtocolLogin.h"
#include "protocol/account/ProtocolRegister.h"
#include "protocol/city/ProtocolBuildingLevelUp.h"
#include "protocol/city/ProtocolBuildingQueryStronghold.h"
#include "protocol/update/ProtocolQueryResFile.h"
#include "protocol/update/ProtocolQueryResListFile.h"

namespace {

// The client's socket, pump and main layer against the local server's loop on a thread.
class LocalServerRoundTripTest : public StageTest
{
protected:
    // The server has to be listening before the socket connects. The connection's event is
    // awaited, pumped through and wiped from the log, so that a test starts with nothing but its
    // own lines.
    void SetUp() override
    {
        StageTest::SetUp();
        m_server = std::make_unique<LocalServerThread>(m_service);
        ASSERT_TRUE(m_server->listening());
        MISocket* socket = MISocket::sharedSocket();
        socket->connect("127.0.0.1", m_server->port(), false);
        ASSERT_TRUE(eventually([&] { return socket->getEventCount() >= 1; }));
        pumpOnce();
        log.clear();
    }

    // The shared player is dropped first and the server is stopped last, after the client's side
    // has been taken down.
    void TearDown() override
    {
        Player::setSharedPlayer(nullptr);
        StageTest::TearDown();
        Profile::purgeSharedProfile();
        m_server.reset();
    }

    // Sends the request and pumps until the log holds exactly this line, or returns false once
    // eventually gives up. Lines must match whole, so "reply 40002 failed" does not pass for
    // "reply 40002". The log is not cleared here: an equal line from an earlier exchange would
    // match at once.
    bool exchange(MIProtocol* request, const std::string& line)
    {
        MI::sharedMI()->sendProtocol(request, false);
        return eventually([&] {
            pumpOnce();
            for (const std::string& entry : log) {
                if (entry == line) return true;
            }
            return false;
        });
    }

    std::string writable() const { return bundle.home.file("data/brennmar/"); }

    SampleBundle bundle;
    CapturedLog quiet;
    // The server's clock, moved by the test while the loop runs.
    std::atomic<int64_t> serverNow{7000000};
    // The service reads its time through serverNow, which is therefore declared before it and
    // outlives it.
    GameService m_service = sampleService(9001, [this] { return serverNow.load(); });

private:
    std::unique_ptr<LocalServerThread> m_server;
};

TEST_F(LocalServerRoundTripTest, UpdateBringsTheListAndAFileIntoTheWritableFolder)
{
    // An outdated list is reported as failed, yet the same reply brings the server's list, which
    // the next check finds on disk.
    ASSERT_TRUE(exchange(new ProtocolQueryResListFile(), "reply 30001 failed"));
    EXPECT_EQ(TemporaryFolder::read(writable() + "res_list.xml"), m_service.resources().listDocument());

    const std::vector<ResourceList::File>& files = m_service.resources().files();
    // A file is requested by its position in the server's list, so the index is looked up by path.
    // The search relies on the sample bundle holding that path.
    int32_t index = 0;
    while (files[static_cast<size_t>(index)].path != "cn/stringsRes.xml") ++index;
    auto* file = new ProtocolQueryResFile();
    file->setFileIndex(index);
    // The test gives up its own reference once the request has been handed the string, and does
    // the same with the digest.
    CCString* path = new CCString("cn/stringsRes.xml");
    file->setFilePath(path);
    path->release();
    CCString* digest = new CCString(files[static_cast<size_t>(index)].md5.c_str());
    file->setExpectedMd5(digest);
    digest->release();
    ASSERT_TRUE(exchange(file, "reply 30002"));
    EXPECT_EQ(TemporaryFolder::read(writable() + "cn/stringsRes.xml"),
              SampleBundle::sampleFile("cn/stringsRes.xml"));

    // The list held now is the server's: asking again finds it current.
    log.clear();
    ASSERT_TRUE(exchange(new ProtocolQueryResListFile(), "reply 30001"));
}

TEST_F(LocalServerRoundTripTest, AChannelPlayerIsMissingThenRegistersAndLogsInAgain)
{
    SampleGameData data;
    ASSERT_FALSE(data.failed);
    // The login type and platform id stay the same for all three requests, so the last login must
    // find the player registered by the second.
    Profile* profile = Profile::sharedProfile();
    profile->setLoginType(20);
    profile->setPlatformUserId(CCString::create("123456789"));
    // As the push client hands it over at launch: the installation's secret for the server.
    profile->setPushRegistrationId(CCString::create("0f1e2d3c4b5a69788796a5b4c3d2e1f0"));
    auto* serverInfo =
        static_cast<ServerInfo*>(ServerInfoCache::sharedServerInfoCache()->getServers()->objectAtIndex(0));

    // Nobody is registered under this id yet: the login fails and must leave no shared player
    // behind.
    ASSERT_TRUE(exchange(new ProtocolLogin(serverInfo, false, false), "reply 40002 failed"));
    EXPECT_EQ(Player::sharedPlayer(), nullptr);

    ASSERT_TRUE(exchange(new ProtocolRegister(serverInfo, false), "reply 40001"));
    Player* registered = Player::sharedPlayer();
    ASSERT_NE(registered, nullptr);
    const int64_t id = registered->getPlayerId();
    EXPECT_EQ(registered->getBuildings()->count(), GameService::cityOf(sampleBytes("buildings.xml")).size());
    // Id and name are copied out, since the next login may replace the player they come from.
    const std::string username = registered->getUsername()->getCString();

    log.clear();
    ASSERT_TRUE(exchange(new ProtocolLogin(serverInfo, false, false), "reply 40002"));
    ASSERT_NE(Player::sharedPlayer(), nullptr);
    EXPECT_EQ(Player::sharedPlayer()->getPlayerId(), id);
    EXPECT_EQ(AccountCache::sharedAccountCache()->getCurrentAccount()->getUsername()->getCString(), username);
}

TEST_F(LocalServerRoundTripTest, AFinishedLevelUpIsPushedToThePlayersConnection)
{
    SampleGameData data;
    ASSERT_FALSE(data.failed);
    Profile::sharedProfile()->setLoginType(20);
    Profile::sharedProfile()->setPlatformUserId(CCString::create("777"));
    auto* serverInfo =
        static_cast<ServerInfo*>(ServerInfoCache::sharedServerInfoCache()->getServers()->objectAtIndex(0));
    ASSERT_TRUE(exchange(new ProtocolRegister(serverInfo, false), "reply 40001"));
    Player* player = Player::sharedPlayer();
    ASSERT_NE(player, nullptr);

    ASSERT_TRUE(exchange(new ProtocolBuildingLevelUp(player->getBuildingData(0)), "reply 40501"));
    // The order is accepted but still running, so the building has not gained its level yet.
    EXPECT_EQ(player->getPendingOrders()->count(), 1u);
    // Once the order has ended, the loop pushes it after answering the next request.
    serverNow += 480000;
    // This query just gives the loop a request to answer; the line awaited is the push, not the
    // query's own reply. The push must raise the building to level 2 and remove the order on the
    // client.
    ASSERT_TRUE(exchange(new ProtocolBuildingQueryStronghold(), "push 51002"));
    EXPECT_EQ(player->getBuildingLevel(0), 2);
    EXPECT_EQ(player->getPendingOrders()->count(), 0u);
}

}  // namespace
