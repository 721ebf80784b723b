#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "support/Patience.h"
#include "ServerSocketClient.h"
#include "service/ServerStore.h"
#include "ServerTestSupport.h"
#include "game/data/DataTestSupport.h"
#include "game/model/ModelTestSupport.h"

namespace {

// With a push id of its own: the server binds the platform account to it, so the player's id is known.
WireBytes registration(const std::string& user)
{
    return Wire().i32(40001).i32(2).i32(2).str("install-" + user).i32(20).str("").str(user).bytes();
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
        limits.clock = [this] {
            ++clockReads;
            return loopNow.load();
        };
        server = std::make_unique<LocalServerThread>(service, std::move(limits));
        ASSERT_TRUE(server->listening());
    }
    std::unique_ptr<ServerSocketClient> connect() { return std::make_unique<ServerSocketClient>(server->port()); }

    CapturedLog quiet;
    LoopGate gate;
    std::atomic<int64_t> loopNow{0};
    // How often the loop looked at its clock: at least once each time it wakes.
    std::atomic<int64_t> clockReads{0};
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
    // The handshakes complete in the listener's queue, while the loop accepts nothing; beyond a
    // full queue none completes before the loop accepts again, however long they wait.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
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
    ASSERT_TRUE(flooder->taken());
    ASSERT_TRUE(other->taken());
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

// The log tells which requests were refused and with what error, so that a run shows what a screen
// met refused; never what a reply carried.
TEST_F(ServerLoopTest, TheLogNamesTheErrorOfARefusedRequestOnly)
{
    serve();
    const std::unique_ptr<ServerSocketClient> client = connect();
    quiet.take();
    CapturedLog log;
    ASSERT_TRUE(succeeded(client->exchange(registration("logged"))));
    // A code no family answers.
    const std::optional<WireBytes> unknown = client->exchange(Wire().i32(40999).bytes());
    ASSERT_TRUE(unknown.has_value());
    EXPECT_FALSE(succeeded(unknown));
    server.reset();
    const std::string text = log.take();

    int answered = 0;
    int refused = 0;
    int error = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        unsigned long size = 0;
        if (line.rfind("request 40001: ", 0) == 0) {
            ++answered;
            EXPECT_EQ(line.find("refused"), std::string::npos) << line;
        }
        if (std::sscanf(line.c_str(), "request 40999: %lu bytes answered, refused with error %d", &size, &error) == 2)
            ++refused;
    }
    EXPECT_EQ(answered, 1) << text;
    EXPECT_EQ(refused, 1) << text;
    EXPECT_EQ(error, 20004);
}

TEST_F(ServerLoopTest, SilentConnectionsAndStalledFramesAreClosedAndActiveOnesKept)
{
    serve();
    const ServerLoop::Limits limits;
    std::unique_ptr<ServerSocketClient> busy = connect();
    std::unique_ptr<ServerSocketClient> quiet = connect();
    std::unique_ptr<ServerSocketClient> silent = connect();
    std::unique_ptr<ServerSocketClient> stalled = connect();
    // Players: a connection without one has less time.
    for (auto* client : {busy.get(), quiet.get(), silent.get(), stalled.get()})
        ASSERT_TRUE(succeeded(client->exchange(registration("p" + std::to_string(client->fd())))));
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

TEST_F(ServerLoopTest, ConnectionsBeyondTheCapOfPlayersAreClosedAndTheirPlaceTakenOnceOneLeaves)
{
    ServerLoop::Limits limits;
    limits.maxConnections = 3;
    serve(limits);
    std::vector<std::unique_ptr<ServerSocketClient>> admitted;
    for (int i = 0; i < 3; ++i) {
        admitted.push_back(connect());
        ASSERT_TRUE(succeeded(admitted.back()->exchange(registration("a" + std::to_string(i))))) << i;
    }
    EXPECT_TRUE(connect()->closedByServer());
    for (auto& client : admitted) EXPECT_TRUE(client->exchange(keepAlive()).has_value());

    // Seen gone by the pass that answers the next keep-alive, before the next accept.
    admitted.erase(admitted.begin());
    ASSERT_TRUE(admitted.front()->exchange(keepAlive()).has_value());
    const std::unique_ptr<ServerSocketClient> late = connect();
    EXPECT_TRUE(late->exchange(keepAlive()).has_value());
}

TEST_F(ServerLoopTest, AConnectionWithoutAPlayerIsClosedUnlessItAsksSoonAndKeepAlivesDoNotKeepIt)
{
    serve();
    const ServerLoop::Limits limits;
    const std::unique_ptr<ServerSocketClient> player = connect();
    ASSERT_TRUE(succeeded(player->exchange(registration("player"))));
    const std::unique_ptr<ServerSocketClient> silent = connect();
    const std::unique_ptr<ServerSocketClient> header = connect();
    const std::unique_ptr<ServerSocketClient> keptAlive = connect();
    const std::unique_ptr<ServerSocketClient> asker = connect();
    const Wire length = Wire().i32(100);
    ASSERT_TRUE(LoopbackSocket::writeAll(header->fd(), length.bytes().data(), length.size()));
    ASSERT_TRUE(keptAlive->exchange(keepAlive()).has_value());
    // The bundle's first file, as the client asks before it logs in.
    const WireBytes fileRequest = Wire().i32(30002).i32(2).i32(0).bytes();
    ASSERT_TRUE(succeeded(asker->exchange(fileRequest)));

    // Each step moves the loop's clock and wakes it with the player's keep-alive.
    loopNow = limits.firstRequestMs - 1;
    ASSERT_TRUE(player->exchange(keepAlive()).has_value());
    ASSERT_TRUE(keptAlive->exchange(keepAlive()).has_value());
    loopNow = limits.firstRequestMs;
    ASSERT_TRUE(player->exchange(keepAlive()).has_value());
    EXPECT_TRUE(silent->closedByServer());
    EXPECT_TRUE(header->closedByServer());
    EXPECT_TRUE(keptAlive->closedByServer());
    // A request is what keeps it, for as long as a player's traffic keeps his.
    EXPECT_TRUE(asker->exchange(keepAlive()).has_value());

    loopNow = limits.idleMs - 1;
    ASSERT_TRUE(player->exchange(keepAlive()).has_value());
    EXPECT_TRUE(asker->exchange(keepAlive()).has_value());
    loopNow = limits.idleMs;
    ASSERT_TRUE(player->exchange(keepAlive()).has_value());
    EXPECT_TRUE(asker->closedByServer());
    EXPECT_TRUE(player->exchange(keepAlive()).has_value());
}

TEST_F(ServerLoopTest, ANewcomerAtTheCapTakesThePlaceOfTheConnectionWithoutAPlayerThatAskedNothingForLongest)
{
    ServerLoop::Limits limits;
    limits.maxConnections = 4;
    serve(limits);
    const std::unique_ptr<ServerSocketClient> player = connect();
    ASSERT_TRUE(succeeded(player->exchange(registration("player"))));
    // Accepted first, but the last to ask.
    const std::unique_ptr<ServerSocketClient> asker = connect();
    ASSERT_TRUE(player->exchange(keepAlive()).has_value());
    loopNow = 10;
    const std::unique_ptr<ServerSocketClient> idle = connect();
    ASSERT_TRUE(player->exchange(keepAlive()).has_value());
    loopNow = 20;
    const std::unique_ptr<ServerSocketClient> keptAlive = connect();
    ASSERT_TRUE(keptAlive->exchange(keepAlive()).has_value());
    loopNow = 30;
    ASSERT_TRUE(succeeded(asker->exchange(Wire().i32(30002).i32(2).i32(0).bytes())));

    const std::unique_ptr<ServerSocketClient> newcomer = connect();
    EXPECT_TRUE(succeeded(newcomer->exchange(registration("newcomer"))));
    EXPECT_TRUE(idle->closedByServer());
    // The next gives way to the one that only sent keep-alives; the players and the asker stay.
    const std::unique_ptr<ServerSocketClient> next = connect();
    EXPECT_TRUE(next->exchange(keepAlive()).has_value());
    EXPECT_TRUE(keptAlive->closedByServer());
    for (ServerSocketClient* kept : {player.get(), asker.get(), newcomer.get()})
        EXPECT_TRUE(kept->exchange(keepAlive()).has_value());
}

// Holds the process to the descriptors it has open, plus one spare socket, until destroyed.
class DescriptorsExhausted
{
public:
    DescriptorsExhausted()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        spare = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        rlimit lowered = m_saved;
        lowered.rlim_cur = static_cast<rlim_t>(spare) + 16;
        if (lowered.rlim_cur > m_saved.rlim_cur || ::setrlimit(RLIMIT_NOFILE, &lowered) != 0) return;
        for (int fd = ::dup(spare); fd >= 0; fd = ::dup(spare)) m_fillers.push_back(fd);
        exhausted = errno == EMFILE;
    }
    ~DescriptorsExhausted() { release(); }
    DescriptorsExhausted(const DescriptorsExhausted&) = delete;
    DescriptorsExhausted& operator=(const DescriptorsExhausted&) = delete;
    void release()
    {
        for (int fd : m_fillers) ::close(fd);
        m_fillers.clear();
        ::setrlimit(RLIMIT_NOFILE, &m_saved);
    }

    bool exhausted = false;
    // A socket made before the descriptors ran out, not connected yet.
    int spare = -1;

private:
    rlimit m_saved{};
    std::vector<int> m_fillers;
};

TEST_F(ServerLoopTest, OutOfDescriptorsTheLoopWaitsForOneInsteadOfSpinningAndANewcomerTakesAnIdleOnesPlace)
{
    serve();
    const std::unique_ptr<ServerSocketClient> player = connect();
    ASSERT_TRUE(succeeded(player->exchange(registration("player"))));
    const std::unique_ptr<ServerSocketClient> idle = connect();
    ASSERT_TRUE(player->exchange(keepAlive()).has_value());
    ASSERT_TRUE(gate.hold(*player));
    ServerSocketClient newcomer(server->port(), false);
    DescriptorsExhausted descriptors;
    gate.release();
    ASSERT_TRUE(descriptors.exhausted);

    // The descriptor the idle one held is the newcomer's.
    EXPECT_TRUE(idle->closedByServer());
    ASSERT_TRUE(newcomer.handshakeDone(ServerSocketClient::kPatienceMs));
    EXPECT_TRUE(succeeded(newcomer.exchange(registration("newcomer"))));

    // With only players left, one more waits without the loop spinning on it.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server->port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(descriptors.spare, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const int64_t readsBefore = clockReads.load();
    const auto started = std::chrono::steady_clock::now();
    // Nothing is to happen: a short while shows it.
    pollfd p{descriptors.spare, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 1000), 0);
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    // A few wake-ups a second at the most; a spinning loop wakes thousands of times.
    EXPECT_LE(clockReads.load() - readsBefore, 40 + waited.count() / 20);

    descriptors.release();
    const WireBytes frame = frameBytes(1, keepAlive());
    ASSERT_TRUE(LoopbackSocket::writeAll(descriptors.spare, frame.data(), frame.size()));
    p = {descriptors.spare, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, ServerSocketClient::kPatienceMs), 1);
    uint8_t reply[8];
    EXPECT_EQ(::recv(descriptors.spare, reply, sizeof reply, MSG_WAITALL), 8);
    ::close(descriptors.spare);
}

TEST_F(ServerLoopTest, ClientsThatNeverReadHaveTheirRequestsWaitWithinTheBoundAndGetEveryReplyOnceTheyRead)
{
    ServerLoop::Limits limits;
    limits.unsentTotal = 1u << 20;
    serve(limits);
    int32_t largest = 0;
    const std::vector<ResourceList::File>& files = service.resources().files();
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].content.size() > files[static_cast<size_t>(largest)].content.size())
            largest = static_cast<int32_t>(i);
    }
    const size_t fileSize = files[static_cast<size_t>(largest)].content.size();
    ASSERT_GT(fileSize, limits.outboxPause / 2);
    // Far more than the kernel's buffers hold (a few megabytes each, as a socket that reads
    // nothing keeps its receive buffer small), and than the bound.
    constexpr int kDeaf = 4;
    constexpr int kRequests = 160;
    ASSERT_GT(kDeaf * kRequests * fileSize, 16 * limits.unsentTotal);
    std::vector<std::unique_ptr<ServerSocketClient>> deaf;
    Wire flood;
    for (int i = 0; i < kRequests; ++i) flood.i32(16).i32(i + 1).i32(30002).i32(2).i32(largest);
    for (int i = 0; i < kDeaf; ++i) {
        deaf.push_back(connect());
        ASSERT_TRUE(LoopbackSocket::writeAll(deaf.back()->fd(), flood.bytes().data(), flood.size()));
    }

    // Each of the reader's exchanges is a pass of its own, in which every deaf connection that
    // may be answered is: more of them than the deaf sent requests.
    const std::unique_ptr<ServerSocketClient> reader = connect();
    ASSERT_TRUE(succeeded(reader->exchange(registration("reader"))));
    size_t most = 0;
    for (int i = 0; i < kRequests + 8; ++i) {
        ASSERT_TRUE(reader->exchange(keepAlive()).has_value()) << i;
        most = std::max(most, server->loop().unsentBytes());
    }
    EXPECT_LE(most, limits.unsentTotal);
    EXPECT_GT(most, 0u);

    // Paused, not dropped: every reply comes once they read.
    for (int i = 0; i < kDeaf; ++i) {
        int answered = 0;
        while (answered < kRequests) {
            const std::optional<WireBytes> reply = deaf[static_cast<size_t>(i)]->reply();
            if (!reply || reply->size() < 12 + fileSize) break;
            ++answered;
        }
        EXPECT_EQ(answered, kRequests) << i;
    }
}

TEST_F(ServerLoopTest, ARequestThatComesDuringALongTurnWaitsForOnePassNotForTheTurn)
{
    ServerLoop::Limits limits;
    // Each answer is a pass of its own, and nobody is paused for the replies it leaves unread.
    limits.longestPassMs = 0;
    limits.outboxPause = 4u << 20;
    limits.unsentTotal = 256u << 20;
    // Held where the loop wakes, before it reads what woke it.
    LoopGate wakes;
    limits.clock = [&wakes] { return wakes.now(); };
    server = std::make_unique<LocalServerThread>(service, std::move(limits));
    // The loop reads the gate until it ends.
    struct EndFirst
    {
        LoopGate& gate;
        std::unique_ptr<LocalServerThread>& server;
        ~EndFirst()
        {
            gate.release();
            server.reset();
        }
    } endFirst{wakes, server};
    ASSERT_TRUE(server->listening());

    const std::vector<ResourceList::File>& files = service.resources().files();
    ASSERT_GE(files.size(), 2u);
    size_t smallest = 0;
    size_t largest = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].content.size() < files[smallest].content.size()) smallest = i;
        if (files[i].content.size() > files[largest].content.size()) largest = i;
    }
    auto fileRequest = [](size_t index) { return Wire().i32(30002).i32(2).i32(static_cast<int32_t>(index)).bytes(); };
    const std::unique_ptr<ServerSocketClient> asker = connect();
    ASSERT_TRUE(succeeded(asker->exchange(registration("asker"))));

    // Connections that ask for a file again and again and read only their first reply: all their
    // requests are in before the loop reads any, so that each is ready again as soon as it is
    // answered; each has been answered since the asker was.
    constexpr int kFlooders = 24;
    constexpr int kRequests = 800;
    std::vector<std::unique_ptr<ServerSocketClient>> flooders;
    for (int i = 0; i < kFlooders; ++i) flooders.push_back(connect());
    const std::unique_ptr<ServerSocketClient> waker = connect();
    ASSERT_TRUE(wakes.hold(*waker));
    for (const std::unique_ptr<ServerSocketClient>& flooder : flooders) {
        for (int r = 0; r < kRequests; ++r) ASSERT_TRUE(flooder->send(fileRequest(smallest)));
        ASSERT_TRUE(flooder->taken());
    }
    wakes.release();
    for (const std::unique_ptr<ServerSocketClient>& flooder : flooders) ASSERT_TRUE(succeeded(flooder->reply()));

    ASSERT_TRUE(wakes.hold(*waker));
    const std::string before = quiet.take();
    CapturedLog log;
    ASSERT_TRUE(asker->send(fileRequest(largest)));
    ASSERT_TRUE(asker->taken());
    wakes.release();
    ASSERT_TRUE(succeeded(asker->reply()));
    // Ended before the log is read: the flood goes on being answered until then.
    server.reset();
    const std::string after = log.take();

    // The pass the loop woke for, then the asker's: not the rest of the flooders' turn first. The
    // two files' replies differ in size, as the log lines tell.
    auto answeredSizes = [](const std::string& text) {
        std::vector<size_t> sizes;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            unsigned long size = 0;
            if (std::sscanf(line.c_str(), "request 30002: %lu bytes answered", &size) == 1) sizes.push_back(size);
        }
        return sizes;
    };
    const std::vector<size_t> flood = answeredSizes(before);
    ASSERT_FALSE(flood.empty());
    const std::vector<size_t> sizes = answeredSizes(after);
    const auto asked = std::find_if(sizes.begin(), sizes.end(), [&](size_t size) { return size != flood.front(); });
    ASSERT_NE(asked, sizes.end()) << after.substr(0, 2000);
    EXPECT_LE(asked - sizes.begin(), 1) << after.substr(0, 2000);
}

// A service over a players' file whose loop the gate holds at will, and whose commits are watched:
// what each held of the watched players' changes and whether their clients could read anything
// then, and a failed one.
class ServerLoopPassTest : public testing::Test
{
protected:
    void SetUp() override
    {
        sqlite3_commit_hook(service.store().database(), &ServerLoopPassTest::onCommit, this);
        // A pass is never cut short: on a busy machine one request can outlast the usual bound,
        // and the failed commits below are of the requests of one pass.
        ServerLoop::Limits limits = patientLimits();
        limits.longestPassMs = std::chrono::milliseconds(kPatience).count();
        server = std::make_unique<LocalServerThread>(service, limits);
        ASSERT_TRUE(server->listening());
    }
    void TearDown() override { gate.release(); }

    std::unique_ptr<ServerSocketClient> loggedIn(const std::string& user)
    {
        auto client = std::make_unique<ServerSocketClient>(server->port());
        EXPECT_TRUE(succeeded(client->exchange(registration(user))));
        return client;
    }

    // A client whose player's orders are watched at each commit.
    struct Watched
    {
        int fd = -1;
        size_t player = 0;
    };
    // One commit as the watched clients saw it.
    struct Commit
    {
        std::vector<bool> ordered;   // the player has an order under way
        std::vector<bool> readable;  // the client had bytes to read
    };

    // Runs on the loop's thread, in its pass. The commit turns into a rollback when the hook
    // answers non-zero.
    static int onCommit(void* self)
    {
        auto* test = static_cast<ServerLoopPassTest*>(self);
        std::lock_guard lock(test->m_watchMutex);
        Commit commit;
        for (const Watched& watched : test->m_watched) {
            const std::vector<ServerPlayer>& players = test->service.players();
            commit.ordered.push_back(watched.player < players.size() &&
                                     !players[watched.player].orders.empty());
            uint8_t byte = 0;
            commit.readable.push_back(::recv(watched.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0);
        }
        if (!test->m_watched.empty()) test->m_commits.push_back(std::move(commit));
        return test->failNextCommit.exchange(false) ? 1 : 0;
    }
    void watch(std::vector<Watched> watched)
    {
        std::lock_guard lock(m_watchMutex);
        m_watched = std::move(watched);
        m_commits.clear();
    }
    std::vector<Commit> commits()
    {
        std::lock_guard lock(m_watchMutex);
        return m_commits;
    }
    // The index of the player registered with the user id, looked up while the loop is held.
    size_t playerOf(const std::string& user)
    {
        const std::vector<ServerPlayer>& players = service.players();
        for (size_t i = 0; i < players.size(); ++i) {
            if (players[i].channel.ends_with(":" + user)) return i;
        }
        return players.size();
    }

    CapturedLog quiet;
    TemporaryFolder folder;
    std::string database = folder.file("players.sqlite");
    LoopGate gate;
    GameService service = sampleService(9001, [this] { return gate.now(); }, database);
    std::unique_ptr<LocalServerThread> server;
    std::atomic<bool> failNextCommit{false};

private:
    std::mutex m_watchMutex;
    std::vector<Watched> m_watched;
    std::vector<Commit> m_commits;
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
    watch({{first->fd(), playerOf("first")}, {second->fd(), playerOf("second")}});
    // Both level-ups start an order; the clock stands still, so none ends.
    ASSERT_TRUE(first->send(Wire().i32(40501).i32(0).bytes()));
    ASSERT_TRUE(second->send(Wire().i32(40501).i32(0).bytes()));
    gate.release();
    EXPECT_EQ(failureOf(first->reply()), 0);
    EXPECT_EQ(failureOf(second->reply()), 0);

    // However many passes the loop took, each reply was sent only after the commit that holds
    // its level-up: up to that one, its client had nothing to read.
    const std::vector<Commit> seen = commits();
    for (size_t client = 0; client < 2; ++client) {
        SCOPED_TRACE(client);
        size_t at = 0;
        while (at < seen.size() && !seen[at].ordered[client]) ++at;
        ASSERT_LT(at, seen.size()) << "no commit held the level-up";
        for (size_t i = 0; i <= at; ++i) EXPECT_FALSE(seen[i].readable[client]) << "at commit " << i;
    }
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
    // Both in the server's sockets, so the pass after the hold reads both.
    ASSERT_TRUE(builder->taken());
    ASSERT_TRUE(newcomer->taken());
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

// A pass that is not kept takes back what it did to the wonder, in the file and in memory, as it
// does the players' changes.
TEST_F(ServerLoopPassTest, AFailedCommitTakesBackWhatItsPassDidToTheWonder)
{
    const std::unique_ptr<ServerSocketClient> king = loggedIn("king");
    const std::unique_ptr<ServerSocketClient> waker = loggedIn("waker");
    // Held, the loop leaves the service to the test: the king's alliance took the wonder one hold
    // ago, so its truce runs now.
    ASSERT_TRUE(gate.hold(*waker));
    ServerWonder& wonder = service.wonder();
    const int64_t kingId = service.players()[0].id;
    // Of the holding alliance, as the file has him: a pass that is not kept reads him back.
    service.player(0).allianceId = 5;
    service.savePlayer(0);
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
