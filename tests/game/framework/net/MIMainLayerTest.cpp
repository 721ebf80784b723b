/*
 * Exercises the main layer's pump, which takes events off the socket's queue and turns them into
 * handler calls, recorded here as log lines. Events come either from a loopback server, in which
 * case a test waits until enough are queued, or straight from a post into the queue. Around that
 * path the tests check how often a screen pumps, what a layer that is not running does with a
 * reply, which events take the overlay down, and when an idle connection sends a keep-alive. Time
 * moves by ticks and explicit advances, so times can be compared exactly.
 */
#include <gtest/gtest.h>

#include <string>

#include "SocketTestSupport.h"
#include "StageTestSupport.h"
#include "framework/MIUtils.h"
#include "framework/net/MIConnectingLayer.h"
#include "framework/net/MISocketEvent.h"

using namespace std::chrono_literals;

namespace {

// A request that logs when its reply is decoded.
class LoggedRequest : public TestRequest
{
public:
    LoggedRequest(int32_t code, StageLog& log) : TestRequest(code), m_log(log) {}
    void onSuccess() override { m_log.push_back("decoded " + std::to_string(getCode())); }
    // Decoding comes before the layer's own handler, so one failed reply leaves two lines: "failed
    // 40100", then "reply 40100 failed".
    void onFailure() override { m_log.push_back("failed " + std::to_string(getCode())); }

private:
    StageLog& m_log;
};

// A reply as the socket hands it over: the request with the reply's buffer.
LoggedRequest* arrivedReply(int32_t code, StageLog& log, const LoopbackServer::Bytes& payload)
{
    auto* reply = new LoggedRequest(code, log);
    // One byte more than the payload, so the capacity is above zero even when the payload is
    // empty.
    auto* buffer = new MISocketBuffer(static_cast<int32_t>(payload.size()) + 1);
    buffer->writeBytes(payload.data(), static_cast<int32_t>(payload.size()));
    reply->setReceiveBuffer(buffer);
    // Gives up the reference from new; from here the buffer lives through the reply. The reply
    // itself goes to the caller, who releases it after posting.
    buffer->release();
    return reply;
}

class MIMainLayerPumpTest : public StageTest
{
protected:
    // Returns with the connected event still queued, not handled. A test that waits for a number
    // of events must count it, or pump it away first.
    MISocket* connect(LoopbackServer& server)
    {
        MISocket* socket = MISocket::sharedSocket();
        socket->connect(LoopbackServer::kHost, server.port(), false);
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
        // void.
        EXPECT_TRUE(eventually([&] { return socket->getEventCount() >= 1; }));
        return socket;
    }
    bool waitForEvents(MISocket* socket, unsigned int count)
    {
        return eventually([&] { return socket->getEventCount() >= count; });
    }
    void post(int32_t type, CCObject* object, int32_t value = 0)
    {
        MISocket::sharedSocket()->postEvent(type, object, value);
    }
};

TEST_F(MIMainLayerPumpTest, RepliesPushesAndEventsReachTheHandlersInArrivalOrder)
{
    LoopbackServer server;
    MISocket* socket = connect(server);
    MI::sharedMI()->sendProtocol(new LoggedRequest(40100, log), false);
    ASSERT_TRUE(server.waitForFrames(1, kPatience));
    const int32_t serial = server.frames()[0].serial;
    // Serials need not arrive in order: this push carries a later serial than the reply that
    // follows it. Its one int32 makes the payload 12 bytes, against 8 for a push without fields.
    server.push(serial + 1, 51000, LoopbackServer::Fields().int32(1));
    server.errorReply(serial, 20010);
    server.push(serial + 2, 51019);
    server.push(serial + 3, 49999);  // unknown: dropped without an event
    server.push(serial + 4, 51021);
    // One connected event, two for each of the three known pushes and the error reply, and one for
    // the unknown push's bytes: 1 + 4 * 2 + 1 = 10.
    ASSERT_TRUE(waitForEvents(socket, 10));
    // Posted only once the server's events are all queued, so that it must come out last.
    post(MISocketEvent::kBytesReceived, nullptr, 123);

    pumpOnce();
    // Each payload's bytes are reported before its frame; the unknown push leaves only those.
    EXPECT_EQ(log, (StageLog{"event 3", "progress 12", "push 51000", "progress 12", "failed 40100", "reply 40100 failed",
                             "progress 8", "push 51019", "progress 8", "progress 8", "push 51021", "progress 123"}));
    EXPECT_EQ(socket->getEventCount(), 0u);
}

TEST_F(MIMainLayerPumpTest, AScreenTakesEventsEveryPumpPeriodFromItsEntryUntilItLeaves)
{
    StageLog screenLog;
    auto* screen = TestMainLayer::create(screenLog);
    // The new scene takes over on the next frame, hence the tick before the current layer is
    // checked.
    director->replaceScene(MIMainLayer::createSceneWithLayer(screen));
    tick();
    ASSERT_EQ(MIMainLayer::getCurrentMainLayer(), screen);
    // The second round shows that the pump repeats and does not run just once after entry.
    for (const int bytes : {5, 7}) {
        post(MISocketEvent::kBytesReceived, nullptr, bytes);
        // Frames short of a period leave the event queued; the period's frame takes it.
        int frames = 0;
        // The cap of 60 frames makes a pump that never comes fail the check below instead of
        // looping for ever.
        for (; frames < 60 && screenLog.empty(); ++frames) tick();
        EXPECT_EQ(screenLog, StageLog{"progress " + std::to_string(bytes)});
        // The period in frames at 60 a second, with two frames of slack either way for rounding
        // and for where the count starts.
        EXPECT_GE(frames, static_cast<int>(MIMainLayer::kPumpInterval * 60) - 2);
        EXPECT_LE(frames, static_cast<int>(MIMainLayer::kPumpInterval * 60) + 2);
        screenLog.clear();
    }

    // The next screen writes to the fixture's log, so a line in screenLog could only come from the
    // screen that left.
    director->replaceScene(MIMainLayer::createSceneWithLayer(TestMainLayer::create(log)));
    tick();
    post(MISocketEvent::kBytesReceived, nullptr, 9);
    pumpOnce();
    pumpOnce();
    EXPECT_TRUE(screenLog.empty());
}

TEST_F(MIMainLayerPumpTest, AHundredPushesInOneWriteAreHandledInOnePumpRun)
{
    LoopbackServer server;
    MISocket* socket = connect(server);
    LoopbackServer::Bytes burst;
    for (int i = 0; i < 100; ++i) {
        const LoopbackServer::Bytes frame = LoopbackServer::frame(i + 1, LoopbackServer::pushPayload(51000, {}));
        burst.insert(burst.end(), frame.begin(), frame.end());
    }
    // All the frames go out joined in one write, so the socket has to split them by itself.
    server.sendRaw(burst);
    // Connected, then each push after the report of its payload bytes.
    ASSERT_TRUE(waitForEvents(socket, 201));

    // A single run has to empty the queue; a limit on events per run would leave some of the
    // pushes behind.
    pumpOnce();
    EXPECT_EQ(std::count(log.begin(), log.end(), "push 51000"), 100);
    EXPECT_EQ(socket->getEventCount(), 0u);
}

TEST_F(MIMainLayerPumpTest, AReplyToALayerNotRunningIsDecodedButNotHandedOn)
{
    StageLog offStage;
    auto* idle = new TestMainLayer(offStage);
    // Initialised but never put in a scene, so it is not running and its pump has to be called by
    // hand.
    idle->init();
    LoggedRequest* reply = arrivedReply(40100, log, LoopbackServer::replyPayload({}));
    post(MISocketEvent::kProtocolArrived, reply);
    reply->release();
    const int64_t before = MISocket::sharedSocket()->getLastActiveTime();
    // Moves the clock on so that a refreshed activity time differs from the old one. The reply
    // counts as traffic even though no handler gets it.
    advance(5);
    idle->pumpSocketEvents(0);
    EXPECT_EQ(log, StageLog{"decoded 40100"});
    EXPECT_TRUE(offStage.empty());
    EXPECT_NE(MISocket::sharedSocket()->getLastActiveTime(), before);
    idle->release();
}

TEST_F(MIMainLayerPumpTest, OnlyAPushAndTheConnectedEventLeaveTheOverlay)
{
    struct Case
    {
        const char* name;
        int32_t type;
        bool push;
        bool stays;
    };
    const Case cases[] = {
        {"reply", MISocketEvent::kProtocolArrived, false, false},
        {"push", MISocketEvent::kProtocolArrived, true, true},
        {"disconnected", MISocketEvent::kDisconnected, false, false},
        {"connected", MISocketEvent::kConnected, false, true},
        {"request timed out", MISocketEvent::kRequestTimedOut, false, false},
        {"bytes received", MISocketEvent::kBytesReceived, false, true},
        {"empty frame", MISocketEvent::kEmptyFrame, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MIConnectingLayer* overlay = MI::sharedMI()->showConnectingLayer(nullptr, 15);
        ASSERT_NE(overlay, nullptr);
        // Keeps the overlay alive after the layer removes it, so its parent can still be read
        // below.
        overlay->retain();
        EXPECT_EQ(mainLayer->getConnectingLayer(), overlay);
        CCObject* object = nullptr;
        if (c.type == MISocketEvent::kProtocolArrived) {
            if (c.push) {
                auto* buffer = new MISocketBuffer(8);
                object = new TestPush(51000, buffer);
                buffer->release();
            } else {
                object = arrivedReply(40100, log, LoopbackServer::replyPayload({}));
            }
        }
        // Armed again in each round, so that an earlier case cannot leave the disconnection
        // unreported.
        MISocket::sharedSocket()->setReportDisconnect(true);
        post(c.type, object);
        if (object != nullptr) object->release();
        pumpOnce();
        EXPECT_EQ(overlay->getParent() == mainLayer, c.stays);
        EXPECT_EQ(mainLayer->getConnectingLayer() == overlay, c.stays);
        // An overlay left standing would be handed out again by the next round's
        // showConnectingLayer, so it is removed here.
        if (c.stays) {
            // Taken down as the screens do: the main layer forgets it first.
            mainLayer->setConnectingLayer(nullptr);
            overlay->removeFromParentAndCleanup(true);
        }
        EXPECT_EQ(mainLayer->getConnectingLayer(), nullptr);
        overlay->release();
    }
}

TEST_F(MIMainLayerPumpTest, KeepAliveGoesOutOncePerIdleMinuteAndItsAnswerIsNoTraffic)
{
    LoopbackServer server;
    // Answers a keep-alive, which has code 0, with an empty frame of the same serial, and ignores
    // other requests.
    server.setResponder([](LoopbackServer& s, const LoopbackServer::Frame& frame) {
        if (frame.code == 0) s.emptyFrame(frame.serial);
    });
    MISocket* socket = MISocket::sharedSocket();

    // Never connected: nothing to keep alive.
    advance(120);
    pumpOnce();
    // Zero marks a socket that has never been connected; the two idle minutes before this must not
    // start a keep-alive.
    EXPECT_EQ(socket->getLastActiveTime(), 0);
    EXPECT_TRUE(log.empty());

    connect(server);
    pumpOnce();
    ASSERT_EQ(log, StageLog{"event 3"});
    const int64_t connectedAt = socket->getLastActiveTime();
    EXPECT_EQ(connectedAt, currentTimeMillis());

    // Half a second short of the minute nothing is sent; the next half second completes it, 59.5 +
    // 0.5 = 60.
    tick(59.5);
    EXPECT_EQ(socket->getLastActiveTime(), connectedAt);
    tick(0.5);
    ASSERT_TRUE(server.waitForFrames(1, kPatience));
    // The test's clock stands still while the server is awaited, so this equals the moment of
    // sending.
    const int64_t sentAt = currentTimeMillis();
    EXPECT_EQ(socket->getLastActiveTime(), sentAt);
    EXPECT_EQ(server.frames()[0].code, 0);
    EXPECT_EQ(server.frames()[0].length, 8);

    // The empty-frame answer is handled but restarts nothing.
    ASSERT_TRUE(waitForEvents(socket, 1));
    pumpOnce();
    EXPECT_EQ(log.back(), "event 7");
    // If the answer counted as activity, the next minute would start from it and not from the
    // send.
    EXPECT_EQ(socket->getLastActiveTime(), sentAt);
    EXPECT_EQ(server.frames().size(), 1u);

    // Counted again from the send.
    tick(59.0);
    EXPECT_EQ(server.frames().size(), 1u);
    tick(1.0);
    ASSERT_TRUE(server.waitForFrames(2, kPatience));
    EXPECT_EQ(server.frames()[1].code, 0);
    // One more pump right after the send must not send again: the idle minute has just restarted.
    pumpOnce();
    EXPECT_EQ(server.frames().size(), 2u);
}

}  // namespace
