/*
 * Exercises the overlay shown while a request or a connection is pending: it counts seconds on a
 * timer and, once past its limit, leads to a time-out report that the main layer writes to the
 * log. The fixture installs a facade whose overlays append each counted second to one shared
 * vector, so a test can compare the time it ticked with the counts it got. Most tests drive the
 * clock by hand and pump the socket's events; the last one uses a loopback server and waits for
 * its events before pumping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Patience.h"
#include "SocketTestSupport.h"
#include "StageTestSupport.h"
#include "framework/net/BrennmarConnectingLayer.h"
#include "framework/net/MISocketEvent.h"

namespace {

// Records the seconds it is told about.
class CountingConnectingLayer : public BrennmarConnectingLayer
{
public:
    explicit CountingConnectingLayer(std::vector<int>& seconds) : m_seconds(seconds) {}
    void onSecond(int elapsedSeconds) override { m_seconds.push_back(elapsedSeconds); }

private:
    // Refers to the fixture's vector, so the overlay must not count after the fixture has gone.
    std::vector<int>& m_seconds;
};

// A facade whose overlay counts.
class CountingMI : public BrennmarMI
{
public:
    explicit CountingMI(std::vector<int>& seconds) : m_seconds(seconds) {}
    // Overlays made here all append to the same vector, so a test that shows several in turn has
    // to clear it between them.
    MIConnectingLayer* createConnectingLayer() override { return new CountingConnectingLayer(m_seconds); }

private:
    std::vector<int>& m_seconds;
};

// oneTo(3) gives {1, 2, 3}, and oneTo(0) an empty list.
std::vector<int> oneTo(int n)
{
    std::vector<int> values;
    for (int i = 1; i <= n; ++i) values.push_back(i);
    return values;
}

class MIConnectingLayerTest : public StageTest
{
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        // The facade has to change before a test asks for an overlay: one made by another facade
        // would leave the vector empty.
        MI::purgeSharedMI();
        MI::setSharedMI(new CountingMI(seconds));
    }

    std::vector<int> seconds;
};

TEST_F(MIConnectingLayerTest, CountsFifteenSecondsThenReportsByPhase)
{
    struct Case
    {
        const char* name;
        int32_t code;  // 0: connecting, no request
        const char* report;
    };
    // A request past login times out as event 4 with its own code. Login and a bare connection
    // both count as the connect phase and end in event 1.
    const Case cases[] = {
        {"request", 40100, "event 4 40100 timed out"},
        {"login", BrennmarConnectingLayer::kLoginCode, "event 1"},
        {"connect", 0, "event 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seconds.clear();
        log.clear();
        // An earlier disconnection was already reported: the time-out re-arms the report.
        MISocket::sharedSocket()->setReportDisconnect(false);
        // The reference from new stays with the test, so isTimedOut can still be read once the
        // overlay is gone; it is released at the end of the round.
        MIProtocol* request = c.code != 0 ? new TestRequest(c.code) : nullptr;
        MIConnectingLayer* overlay = MI::sharedMI()->showConnectingLayer(request, MISocket::kConnectingTimeoutSeconds);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->getProtocol(), request);
        EXPECT_EQ(overlay->getParent(), mainLayer);
        // Its timer starts counting on the next frame.
        tick();
        // Reaching the limit is not yet a time-out: after fifteen counts the overlay still stands
        // and nothing is logged.
        for (int i = 0; i < 15; ++i) tick(1.0);
        EXPECT_EQ(seconds, oneTo(15));
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(mainLayer->getConnectingLayer(), overlay);
        if (request != nullptr) {
            EXPECT_FALSE(request->isTimedOut());
        }

        // The sixteenth second brings the time-out instead of another count, so the list still
        // ends at 15.
        tick(1.0);
        // A connect phase's report leaves the flag armed, for the connection's own end.
        EXPECT_EQ(MISocket::sharedSocket()->isReportDisconnect(), c.code != 40100);
        pumpOnce();
        EXPECT_EQ(seconds, oneTo(15));
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], c.report);
        EXPECT_EQ(mainLayer->getConnectingLayer(), nullptr);
        if (request != nullptr) {
            EXPECT_TRUE(request->isTimedOut());
            request->release();
        }
    }
}

// The answer is queued after fourteen counts, ahead of the tick that would bring the fifteenth.
TEST_F(MIConnectingLayerTest, AnAnswerInTheFifteenthSecondRemovesItBeforeItReports)
{
    auto* request = new TestRequest(40100);
    MI::sharedMI()->showConnectingLayer(request, 15);
    tick();
    for (int i = 0; i < 14; ++i) tick(1.0);
    EXPECT_EQ(seconds, oneTo(14));
    request->setLocal(true);
    MISocket::sharedSocket()->postEvent(MISocketEvent::kProtocolArrived, request);
    tick(1.0);
    EXPECT_EQ(mainLayer->getConnectingLayer(), nullptr);
    // These seconds run past the limit, so an overlay still counting would add a time-out line to
    // the log.
    for (int i = 0; i < 3; ++i) tick(1.0);
    EXPECT_EQ(log, StageLog{"reply 40100"});
    // Within the answer's frame either the timer or the pump may run first, so fourteen and
    // fifteen counts are both accepted.
    EXPECT_LE(seconds.size(), 15u);
    EXPECT_FALSE(request->isTimedOut());
    request->release();
}

// The second call asks for another request and a limit of 5, yet changes neither: the shown
// overlay keeps the first request and its 15 seconds.
TEST_F(MIConnectingLayerTest, ASecondRequestGetsTheShownOverlay)
{
    auto* first = new TestRequest(40100);
    auto* second = new TestRequest(40200);
    MIConnectingLayer* shown = MI::sharedMI()->showConnectingLayer(first, 15);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(MI::sharedMI()->showConnectingLayer(second, 5), shown);
    EXPECT_EQ(shown->getProtocol(), first);
    EXPECT_EQ(shown->getTimeout(), 15);
    // Undimmed, stacked like a popup.
    EXPECT_EQ(shown->getZOrder(), 10);
    EXPECT_EQ(dynamic_cast<MIPopupLayer*>(shown)->getDimLayer(), nullptr);
    first->release();
    second->release();
}

TEST_F(MIConnectingLayerTest, SendingWithTheOverlayShowsItForTheRequest)
{
    LoopbackServer server;
    MISocket* socket = MISocket::sharedSocket();
    socket->connect(LoopbackServer::kHost, server.port(), true);
    ASSERT_NE(mainLayer->getConnectingLayer(), nullptr);
    EXPECT_EQ(mainLayer->getConnectingLayer()->getProtocol(), nullptr);
    // The connected event is queued outside the frame loop, so the test waits for it before it
    // pumps.
    ASSERT_TRUE(eventually([&] { return socket->getEventCount() >= 1; }));
    pumpOnce();
    // Connected leaves it; the request keeps the same overlay.
    MIConnectingLayer* overlay = mainLayer->getConnectingLayer();
    ASSERT_NE(overlay, nullptr);
    MI::sharedMI()->sendProtocol(new TestRequest(40100), true);
    EXPECT_EQ(mainLayer->getConnectingLayer(), overlay);
    ASSERT_TRUE(server.waitForFrames(1, kPatience));
    server.reply(server.frames()[0].serial);
    // A reply queues two events, the report of its bytes and then the reply itself; pumping after
    // the first alone could leave the overlay up.
    ASSERT_TRUE(eventually([&] { return socket->getEventCount() >= 2; }));
    pumpOnce();
    EXPECT_EQ(mainLayer->getConnectingLayer(), nullptr);
    EXPECT_EQ(log.back(), "reply 40100");
}

}  // namespace
