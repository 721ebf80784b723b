/*
 * Exercises the shared socket through the game's facade and application delegate, against a
 * loopback server. Installing a facade creates an unconnected socket that uses the facade's
 * decoder; purging it ends the socket's threads and then the decoder. Requests go out through
 * sendProtocol(), and their replies come back as events that the tests pop on the main thread.
 * Going into the background must close the connection and report that once.
 */
#include <gtest/gtest.h>

#include "SocketTestSupport.h"
#include "engine.h"
#include "framework/AppDelegate.h"
#include "framework/BrennmarMI.h"
#include "framework/MI.h"
#include "framework/Profile.h"
#include "game/framework/FrameworkTestSupport.h"
#include "game/framework/ScopedNotifyDecoder.h"

using namespace std::chrono_literals;

namespace {

// A facade that hands the socket a decoder of its own, so the test sees when it goes.
class DecodingMI : public BrennmarMI
{
public:
    // The counter belongs to the test and is held by reference, so it must outlive the facade and
    // its decoder.
    explicit DecodingMI(std::atomic<int>& threadsAtDecoderEnd) : m_threadsAtDecoderEnd(threadsAtDecoderEnd) {}
    MINotifyProtocolHeaderDecoder* createNotifyHeaderDecoder() override
    {
        // The callback notes how many socket threads still live when the decoder ends, which shows
        // whether a thread could still have been using it.
        return new TestDecoder({51000}, [this] { m_threadsAtDecoderEnd = MISocket::liveThreadCount(); });
    }

private:
    std::atomic<int>& m_threadsAtDecoderEnd;
};

// The facade owns the shared socket: installing creates it, purging ends it, and requests go
// through it.
class MISocketFacadeTest : public testing::Test
{
protected:
    // The thread count covers the whole process, so a thread left by an earlier test would spoil
    // the counts here.
    void SetUp() override { ASSERT_EQ(MISocket::liveThreadCount(), 0); }
    void TearDown() override
    {
        events.clear();
        // Coming back to the foreground starts the animation, which makes the display link.
        CCDirectorCaller::destroy();
        // The purging test has already removed its facade by this point.
        if (MI::sharedMI() != nullptr) MI::purgeSharedMI();
        Profile::purgeSharedProfile();
        EXPECT_EQ(MISocket::sharedSocket(), nullptr);
        EXPECT_EQ(MISocket::liveThreadCount(), 0);
    }

    // Connects the shared socket, which must already have been installed, and clears the events so
    // that later counts start from nothing.
    MISocket* connectShared(LoopbackServer& server)
    {
        MISocket* socket = MISocket::sharedSocket();
        socket->connect(LoopbackServer::kHost, server.port(), false);
        EXPECT_TRUE(events.waitFor(socket, [&](const EventLog&) { return socket->isConnected(); }));
        events.clear();
        return socket;
    }

    ScopedNotifyDecoder decoder;
    GameFolders folders;
    EventLog events;
};

TEST_F(MISocketFacadeTest, InstallingCreatesTheSocketAndPurgingEndsItsThreads)
{
    // Starting from -1 tells a decoder that never ended apart from one that ended with 0 threads.
    std::atomic<int> threadsAtDecoderEnd{-1};
    MI::setSharedMI(new DecodingMI(threadsAtDecoderEnd));
    MISocket* socket = MISocket::sharedSocket();
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->getDescriptor(), -1);
    EXPECT_FALSE(socket->isConnected());

    LoopbackServer server;
    connectShared(server);
    server.push(0, 51000, LoopbackServer::Fields().int32(4));
    ASSERT_TRUE(events.waitForType(socket, MISocketEvent::kProtocolArrived));
    events.clear();

    MI::purgeSharedMI();
    EXPECT_EQ(MISocket::sharedSocket(), nullptr);
    EXPECT_EQ(MISocket::liveThreadCount(), 0);
    // The decoder went last, after both threads.
    EXPECT_EQ(threadsAtDecoderEnd.load(), 0);
}

TEST_F(MISocketFacadeTest, SendProtocolRoutesToTheSocketAndTakesTheReference)
{
    MI::setSharedMI(new BrennmarMI());
    LoopbackServer server;
    MISocket* socket = connectShared(server);

    auto* request = new TestRequest(40008, LoopbackServer::Fields().int32(1));
    // sendProtocol() gives up the caller's reference, so the test needs a second one to inspect
    // the request afterwards.
    request->retain();
    MI::sharedMI()->sendProtocol(request, false);
    ASSERT_TRUE(server.waitForFrames(1, kPatience));
    EXPECT_EQ(server.frames()[0].code, 40008);
    server.reply(0);
    ASSERT_TRUE(events.waitForType(socket, MISocketEvent::kProtocolArrived));
    events.clear();
    // Once answered, only the test's own reference is left: the facade gave up the caller's.
    EXPECT_TRUE(eventually([&] { return request->retainCount() == 1u; }));

    auto* local = new TestRequest(40009);
    // A local protocol comes back as an event without touching the network, which is why the
    // server still has just one frame below.
    local->setLocal(true);
    local->retain();
    MI::sharedMI()->sendProtocol(local, true);
    events.drain(socket);
    ASSERT_EQ(events.all().size(), 1u);
    EXPECT_EQ(events.all()[0]->getObject(), local);
    events.clear();
    EXPECT_EQ(local->retainCount(), 1u);
    EXPECT_TRUE(server.waitForFrames(1, kPatience));
    EXPECT_EQ(server.frames().size(), 1u);

    local->release();
    request->release();
}

TEST_F(MISocketFacadeTest, EnteringTheBackgroundReportsTheDisconnection)
{
    AppDelegate app;
    LoopbackServer server;
    MISocket* socket = connectShared(server);

    app.applicationDidEnterBackground();
    ASSERT_TRUE(events.waitForType(socket, MISocketEvent::kDisconnected));
    // Once both threads have ended nothing more can be queued by them, so the count after the
    // drain is final.
    EXPECT_TRUE(MISocket::waitForThreads(kPatience));
    events.drain(socket);
    EXPECT_EQ(events.count(MISocketEvent::kDisconnected), 1u);
    EXPECT_TRUE(server.waitForPeerClosed(0, kPatience));
    events.clear();
    app.applicationWillEnterForeground();
}

}  // namespace
