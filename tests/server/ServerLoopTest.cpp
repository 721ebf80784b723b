#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/Patience.h"
#include "ServerSocketClient.h"
#include "service/ServerStore.h"
#include "ServerTestSupport.h"
#include "game/data/DataTestSupport.h"
#include "game/model/ModelTestSupport.h"

namespace {

WireBytes registration(const std::string& user)
{
    return Wire().i32(40001).i32(2).i32(2).str("").i32(20).str("").str(user).bytes();
}

WireBytes keepAlive()
{
    return Wire().i32(0).bytes();
}

// The service's clock, able to hold the loop's thread where it next reads it: what clients send
// meanwhile waits in the kernel, as it would behind a long pass.
class LoopGate
{
public:
    int64_t now()
    {
        std::unique_lock lock(m_mutex);
        m_held = m_closed;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_closed; });
        m_held = false;
        return kNow;
    }
    static constexpr int64_t kNow = 7000000;
    // Holds the loop at its next reading of the clock, in the pass that the waker's keep-alive
    // starts at the latest; false when it was not held in time. Nothing sent from then on is read
    // before release().
    bool hold(ServerSocketClient& waker)
    {
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        if (!waker.send(keepAlive())) return false;
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kPatience, [this] { return m_held; });
    }
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_closed = false;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_closed = false;
    bool m_held = false;
};

bool succeeded(const std::optional<WireBytes>& reply)
{
    return reply.has_value() && reply->size() >= 8 && readBigEndian32(reply->data() + 4) == 0;
}

class ServerLoopTest : public testing::Test
{
protected:
    void TearDown() override { gate.release(); }

    // Serves the service with the limits, on the test's loop clock.
    void serve(ServerLoop::Limits limits = {})
    {
        limits.clock = [this] { return loopNow.load(); };
        server = std::make_unique<LocalServerThread>(service, std::move(limits));
        ASSERT_TRUE(server->listening());
    }
    std::unique_ptr<ServerSocketClient> connect() { return std::make_unique<ServerSocketClient>(server->port()); }

    CapturedLog quiet;
    LoopGate gate;
    std::atomic<int64_t> loopNow{0};
    GameService service = sampleService(9001, [this] { return gate.now(); });
    std::unique_ptr<LocalServerThread> server;
};

TEST_F(ServerLoopTest, ACrowdConnectingWhileTheLoopIsBusyIsQueuedAndEveryOneServed)
{
    serve();
    const std::unique_ptr<ServerSocketClient> waker = connect();
    ASSERT_TRUE(gate.hold(*waker));
    constexpr int kCrowd = 200;
    std::vector<std::unique_ptr<ServerSocketClient>> crowd;
    for (int i = 0; i < kCrowd; ++i) crowd.push_back(std::make_unique<ServerSocketClient>(server->port(), false));
    // The handshakes complete in the listener's queue, while the loop accepts nothing; a full
    // queue drops them and leaves the clients to retry after a second or more.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int connected = 0;
    for (auto& client : crowd) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (client->handshakeDone(static_cast<int>(std::max<int64_t>(left.count(), 0)))) ++connected;
    }
    EXPECT_EQ(connected, kCrowd);
    for (int i = 0; i < kCrowd; ++i) ASSERT_TRUE(crowd[static_cast<size_t>(i)]->send(registration("c" + std::to_string(i))));
    gate.release();
    for (int i = 0; i < kCrowd; ++i) EXPECT_TRUE(succeeded(crowd[static_cast<size_t>(i)]->reply())) << i;
}

TEST_F(ServerLoopTest, APipelinedFloodIsAnsweredInTurnWithTheOtherConnections)
{
    serve();
    const std::unique_ptr<ServerSocketClient> flooder = connect();
    const std::unique_ptr<ServerSocketClient> other = connect();
    for (ServerSocketClient* client : {flooder.get(), other.get()}) {
        ASSERT_TRUE(succeeded(client->exchange(registration(client == flooder.get() ? "flood" : "other"))));
        ASSERT_TRUE(succeeded(client->exchange(Wire().i32(40102).i32(1).bytes())));
    }

    // The flood and the other's question are all in before the loop reads any of them.
    const std::unique_ptr<ServerSocketClient> waker = connect();
    ASSERT_TRUE(gate.hold(*waker));
    constexpr int kLines = 300;
    for (int i = 0; i < kLines; ++i)
        ASSERT_TRUE(flooder->send(Wire().i32(40101).i32(0).str("line " + std::to_string(i)).bytes()));
    ASSERT_TRUE(other->send(Wire().i32(40103).i32(0).bytes()));
    gate.release();

    // Answered after the flood's first line, not after its last twenty.
    const std::optional<WireBytes> recent = other->reply();
    ASSERT_TRUE(succeeded(recent));
    ASSERT_GE(recent->size(), 20u);
    EXPECT_LE(readBigEndian32(recent->data() + 16), 2);
    // None of the flood is lost.
    int answered = 0;
    while (answered < kLines && succeeded(flooder->reply())) ++answered;
    EXPECT_EQ(answered, kLines);
}

TEST_F(ServerLoopTest, SilentConnectionsAndStalledFramesAreClosedAndActiveOnesKept)
{
    serve();
    const ServerLoop::Limits limits;
    std::unique_ptr<ServerSocketClient> busy = connect();
    std::unique_ptr<ServerSocketClient> quiet = connect();
    std::unique_ptr<ServerSocketClient> silent = connect();
    std::unique_ptr<ServerSocketClient> stalled = connect();
    for (auto* client : {busy.get(), quiet.get(), silent.get()}) ASSERT_TRUE(client->exchange(keepAlive()).has_value());
    // Twelve bytes of a 104-byte frame, then nothing.
    const Wire begun = Wire().i32(100).i32(1).i32(40505);
    ASSERT_TRUE(LoopbackSocket::writeAll(stalled->fd(), begun.bytes().data(), begun.size()));
    ASSERT_TRUE(busy->exchange(keepAlive()).has_value());

    // Each step moves the loop's clock and wakes it with the busy client's keep-alive.
    loopNow = limits.partialFrameMs - 1;
    ASSERT_TRUE(busy->exchange(keepAlive()).has_value());
    loopNow = limits.partialFrameMs;
    ASSERT_TRUE(busy->exchange(keepAlive()).has_value());
    EXPECT_TRUE(stalled->closedByServer());
    // As long without a frame begun is no reason to close.
    EXPECT_TRUE(quiet->exchange(keepAlive()).has_value());

    loopNow = limits.idleMs - 1;
    ASSERT_TRUE(busy->exchange(keepAlive()).has_value());
    loopNow = limits.idleMs;
    ASSERT_TRUE(busy->exchange(keepAlive()).has_value());
    EXPECT_TRUE(silent->closedByServer());
    EXPECT_TRUE(quiet->exchange(keepAlive()).has_value());
}

TEST_F(ServerLoopTest, ConnectionsBeyondTheCapAreClosedAndTheirPlaceTakenOnceOneLeaves)
{
    ServerLoop::Limits limits;
    limits.maxConnections = 3;
    serve(limits);
    std::vector<std::unique_ptr<ServerSocketClient>> admitted;
    for (int i = 0; i < 3; ++i) {
        admitted.push_back(connect());
        ASSERT_TRUE(admitted.back()->exchange(keepAlive()).has_value()) << i;
    }
    EXPECT_TRUE(connect()->closedByServer());
    for (auto& client : admitted) EXPECT_TRUE(client->exchange(keepAlive()).has_value());

    // Seen gone by the pass that answers the next keep-alive, before the next accept.
    admitted.erase(admitted.begin());
    ASSERT_TRUE(admitted.front()->exchange(keepAlive()).has_value());
    const std::unique_ptr<ServerSocketClient> late = connect();
    EXPECT_TRUE(late->exchange(keepAlive()).has_value());
}

// A service over a players' file whose loop the gate holds at will, and whose commits are watched:
// how many there are, whether a client could read anything when one came, and a failed one.
class ServerLoopPassTest : public testing::Test
{
protected:
    void SetUp() override
    {
        sqlite3_commit_hook(service.store().database(), &ServerLoopPassTest::onCommit, this);
        server = std::make_unique<LocalServerThread>(service);
        ASSERT_TRUE(server->listening());
    }
    void TearDown() override { gate.release(); }

    std::unique_ptr<ServerSocketClient> loggedIn(const std::string& user)
    {
        auto client = std::make_unique<ServerSocketClient>(server->port());
        EXPECT_TRUE(succeeded(client->exchange(registration(user))));
        return client;
    }

    // The commit turns into a rollback when the hook answers non-zero.
    static int onCommit(void* self)
    {
        auto* test = static_cast<ServerLoopPassTest*>(self);
        ++test->commits;
        for (int fd : test->watched) {
            uint8_t byte = 0;
            if (::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0) test->readableAtCommit = true;
        }
        return test->failNextCommit.exchange(false) ? 1 : 0;
    }

    CapturedLog quiet;
    TemporaryFolder folder;
    std::string database = folder.file("players.sqlite");
    LoopGate gate;
    GameService service = sampleService(9001, [this] { return gate.now(); }, database);
    std::unique_ptr<LocalServerThread> server;
    std::atomic<int> commits{0};
    std::atomic<bool> readableAtCommit{false};
    std::atomic<bool> failNextCommit{false};
    // Set while the loop is held.
    std::vector<int> watched;
};

// The error code of a failed reply; 0 for a success, -1 without a whole reply.
int32_t failureOf(const std::optional<WireBytes>& reply)
{
    if (!reply || reply->size() < 8) return -1;
    if (readBigEndian32(reply->data() + 4) == 0) return 0;
    return reply->size() < 12 ? -1 : readBigEndian32(reply->data() + 8);
}

TEST_F(ServerLoopPassTest, RequestsAnsweredInOnePassAreCommittedOnceBeforeAnyOfTheirRepliesLeaves)
{
    const std::unique_ptr<ServerSocketClient> first = loggedIn("first");
    const std::unique_ptr<ServerSocketClient> second = loggedIn("second");
    const std::unique_ptr<ServerSocketClient> waker = loggedIn("waker");
    ASSERT_TRUE(gate.hold(*waker));
    commits = 0;
    watched = {first->fd(), second->fd()};
    // Both level-ups change their player.
    ASSERT_TRUE(first->send(Wire().i32(40501).i32(0).bytes()));
    ASSERT_TRUE(second->send(Wire().i32(40501).i32(0).bytes()));
    gate.release();
    EXPECT_EQ(failureOf(first->reply()), 0);
    EXPECT_EQ(failureOf(second->reply()), 0);
    EXPECT_EQ(commits.load(), 1);
    EXPECT_FALSE(readableAtCommit.load());
}

// A pass whose commit fails keeps nothing of itself, in memory or in the file, and tells every
// client of it so; the players are saved as before at the next pass.
TEST_F(ServerLoopPassTest, AFailedCommitFailsEveryRequestOfItsPassAndLeavesThePlayersAsTheFileHoldsThem)
{
    const std::unique_ptr<ServerSocketClient> builder = loggedIn("builder");
    const std::unique_ptr<ServerSocketClient> newcomer = std::make_unique<ServerSocketClient>(server->port());
    // Accepted before the hold: a connection the held pass has not accepted yet has its first
    // request read a pass later, which commits.
    ASSERT_TRUE(newcomer->exchange(keepAlive()).has_value());
    const std::unique_ptr<ServerSocketClient> waker = loggedIn("waker");
    ASSERT_TRUE(gate.hold(*waker));
    failNextCommit = true;
    ASSERT_TRUE(builder->send(Wire().i32(40501).i32(0).bytes()));
    ASSERT_TRUE(newcomer->send(registration("newcomer")));
    gate.release();
    EXPECT_EQ(failureOf(builder->reply()), 20004);
    EXPECT_EQ(failureOf(newcomer->reply()), 20004);
    // The newcomer's connection has no player: it asks as a guest.
    EXPECT_EQ(failureOf(newcomer->exchange(Wire().i32(40501).i32(0).bytes())), 20004);

    // Memory is the file, and the level-up asked again is kept.
    EXPECT_EQ(failureOf(builder->exchange(Wire().i32(40501).i32(0).bytes())), 0);
    server.reset();
    const std::vector<ServerPlayer> saved = ServerStore(database).load();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(service.players().size(), 2u);
    for (size_t i = 0; i < saved.size() && i < service.players().size(); ++i) {
        SCOPED_TRACE(saved[i].username);
        EXPECT_TRUE(saved[i] == service.players()[i]);
    }
    EXPECT_EQ(saved[0].orders.size(), 1u);
}

// The wonder is kept by no save: a pass that is not kept takes back what it did to the wonder, as
// it does the players' changes.
TEST_F(ServerLoopPassTest, AFailedCommitTakesBackWhatItsPassDidToTheWonder)
{
    const std::unique_ptr<ServerSocketClient> king = loggedIn("king");
    const std::unique_ptr<ServerSocketClient> waker = loggedIn("waker");
    // Held, the loop leaves the service to the test: the king's alliance took the wonder one hold
    // ago, so its truce runs now.
    ASSERT_TRUE(gate.hold(*waker));
    ServerWonder& wonder = service.wonder();
    const int64_t kingId = service.players()[0].id;
    wonder.capture(5, "Wolves", kingId, 0);
    const int64_t hold = wonder.controlEnd();
    ASSERT_GT(hold, 0);
    wonder.capture(5, "Wolves", kingId, gate.kNow - hold);
    gate.release();
    ASSERT_TRUE(waker->exchange(keepAlive()).has_value());

    ASSERT_TRUE(gate.hold(*waker));
    failNextCommit = true;
    ASSERT_TRUE(king->send(Wire().i32(40519).bytes()));
    gate.release();
    EXPECT_EQ(failureOf(king->reply()), 20004);
    // Not taxed yet: the tax asked again is kept, and only once.
    EXPECT_EQ(failureOf(king->exchange(Wire().i32(40519).bytes())), 0);
    EXPECT_EQ(failureOf(king->exchange(Wire().i32(40519).bytes())), 20019);
}

}  // namespace
