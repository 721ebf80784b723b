/*
 * Runs real sockets against a loopback server to fix the wire format, the order of events and the
 * end of the threads. A request is encoded at once, framed with a length and serial, and waits for
 * its reply; the receive thread matches replies, builds pushes and queues events, which tests pop
 * through an EventLog. Much of the checking is about reference counts and about one disconnection
 * being reported per connection. The fixture closes and releases the socket, waits for its
 * threads, and only then drops the events and the decoder.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <memory>
#include <optional>
#include <thread>

#include "SocketTestSupport.h"
#include "framework/net/MIBuffer.h"

using namespace std::chrono_literals;
using Bytes = LoopbackServer::Bytes;
using Fields = LoopbackServer::Fields;

namespace {

// The one push code the fixture's decoder accepts.
constexpr int32_t kChatPush = 51000;

// Bounded waits keep a stuck connection from holding up a test; tests that need longer or shorter
// ones override them.
MISocket::Settings quickSettings()
{
    MISocket::Settings settings;
    settings.connectTimeout = 2s;
    settings.sendTimeout = 2s;
    return settings;
}

// Reads the chunks directly, so the buffer's read position stays where the socket left it and can
// still be checked.
Bytes payloadOf(MISocketBuffer* buffer)
{
    Bytes bytes;
    for (unsigned int i = 0; i < buffer->getChunkCount(); ++i) {
        MIBuffer* chunk = buffer->getChunk(i);
        // Only the part below the length counts. With a length of 1030, a chunk covering 1024 to
        // 2048 gives 6 bytes; a chunk that lies beyond the length gives zero or less and is
        // skipped.
        const int32_t used = std::min(buffer->getLength(), chunk->getEnd()) - chunk->getOffset();
        if (used > 0) bytes.insert(bytes.end(), chunk->getBytes(), chunk->getBytes() + used);
    }
    return bytes;
}

// A port on which nothing listens: bound, so nobody else takes it while the test runs.
class ClosedPort
{
public:
    ClosedPort()
    {
        // The port in the address stays 0, so the system picks a free one, and getsockname() then
        // tells which. As listen() is never called, connecting to it is refused.
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~ClosedPort() { ::close(m_fd); }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

// Fills the accept queue (one place, with a backlog of 0) of a server that does not accept, so
// that further connection attempts get no answer until it accepts. One filler only: more would
// race the socket under test for the freed place, and a loser can be left half-open.
class FullBacklog
{
public:
    explicit FullBacklog(int port)
    {
        // Non-blocking, so the constructor returns without waiting for the connection to be made.
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~FullBacklog() { ::close(m_fd); }

private:
    int m_fd = -1;
};

// A handshake or segment dropped by the full queue is retried on the kernel's own schedule,
// doubling from a fraction of a second to many; a loaded machine can miss the first few.
constexpr auto kBacklogWait = kPatience;

// To be used together with a FullBacklog: not accepting keeps the filler in the queue, and the
// zero backlog leaves no further place.
LoopbackServer::Options fullBacklogOptions()
{
    LoopbackServer::Options options;
    options.accepting = false;
    options.backlog = 0;
    return options;
}

// Writes 1,020, 10 and 2,000 bytes: three 1,024-byte chunks.
class ThreeBlockRequest : public MIProtocol
{
public:
    // The blocks are built once and kept both apart, for encode() to write one by one, and joined,
    // for comparison with what the server received.
    ThreeBlockRequest() : MIProtocol(kRequest)
    {
        for (size_t n : {1020u, 10u, 2000u}) {
            Bytes block(n);
            // The pattern runs on across blocks because m_bytes already holds the earlier ones, so
            // blocks swapped or lost would show.
            for (size_t i = 0; i < n; ++i) block[i] = static_cast<uint8_t>((m_bytes.size() + i) * 13);
            m_blocks.push_back(block);
            m_bytes.insert(m_bytes.end(), block.begin(), block.end());
        }
    }
    // Replaces the usual encoding, so no code is written in front and the payload is exactly the
    // 3030 bytes of the blocks.
    void encode() override
    {
        for (const Bytes& block : m_blocks) getSendBuffer()->writeBytes(block.data(), static_cast<int32_t>(block.size()));
    }
    const Bytes& bytes() const { return m_bytes; }

private:
    std::vector<Bytes> m_blocks;
    Bytes m_bytes;
};

// One socket against one loopback server; every test ends with no socket thread left.
class MISocketTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(MISocket::liveThreadCount(), 0);
        m_decoder = new TestDecoder({kChatPush});
    }

    // The socket is closed before its release so that its threads are told to end. The pointer is
    // null when a test has released the socket itself.
    void TearDown() override
    {
        if (m_socket != nullptr) {
            m_socket->close();
            m_socket->release();
        }
        EXPECT_TRUE(MISocket::waitForThreads(kPatience)) << MISocket::liveThreadCount() << " socket threads left";
        m_events.clear();
        m_decoder->release();
    }

    // Overwrites the pointer, so a test that makes several sockets has to release the previous one
    // first.
    MISocket* makeSocket(MISocket::Settings settings = quickSettings())
    {
        m_socket = new MISocket(m_decoder, std::move(settings));
        return m_socket;
    }

    // A socket connected to the server, its connected event taken.
    MISocket* connected(LoopbackServer& server, MISocket::Settings settings = quickSettings())
    {
        makeSocket(std::move(settings));
        m_socket->connect(LoopbackServer::kHost, server.port(), false);
        EXPECT_TRUE(m_events.waitForType(m_socket, MISocketEvent::kConnected));
        // The event is followed by a wait for the state itself, so callers can rely on
        // isConnected() as soon as they have the socket.
        EXPECT_TRUE(m_events.waitFor(m_socket, [&](const EventLog&) { return m_socket->isConnected(); }));
        m_events.clear();
        return m_socket;
    }

    // Sends a request and gives it back with a reference of the test's own.
    TestRequest* sendRequest(int32_t code, Bytes fields = {})
    {
        auto* request = new TestRequest(code, std::move(fields));
        request->retain();
        // Unlike the facade, send() leaves the caller's reference alone. The release below gives
        // up the one from new, and the one from retain() goes to the caller, who must release it.
        m_socket->send(request, false);
        request->release();
        return request;
    }

    TestDecoder* m_decoder = nullptr;
    MISocket* m_socket = nullptr;
    EventLog m_events;
};

TEST_F(MISocketTest, FrameCarriesLengthSerialAndTheWholeSendBuffer)
{
    LoopbackServer server;
    connected(server);

    auto* request = new ThreeBlockRequest();
    request->retain();
    m_socket->send(request, false);
    request->release();
    // 1020 and 10 bytes pass the first 1024, and 2000 more pass 2048, so the frame has to be
    // gathered from three chunks.
    ASSERT_EQ(request->getSendBuffer()->getChunkCount(), 3u);
    EXPECT_EQ(request->getSendBuffer()->getLength(), 3030);

    ASSERT_TRUE(server.waitForFrames(1, kPatience));
    const LoopbackServer::Frame frame = server.frames()[0];
    // The frame's length counts the four bytes of the serial as well as the payload, but not
    // itself.
    EXPECT_EQ(frame.length, 3030 + 4);
    EXPECT_EQ(frame.serial, 0);
    EXPECT_EQ(frame.payload, request->bytes());

    // The reply's buffer holds exactly its payload, positioned after the reply marker.
    const Bytes fields = Fields().int32(77).string("abc");
    server.reply(0, fields);
    ASSERT_TRUE(m_events.waitForType(m_socket, MISocketEvent::kProtocolArrived));
    EXPECT_EQ(m_events.ofType(MISocketEvent::kProtocolArrived)[0]->getObject(), request);
    MISocketBuffer* reply = request->getReceiveBuffer();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(payloadOf(reply), LoopbackServer::replyPayload(fields));
    EXPECT_EQ(reply->getLength(), static_cast<int32_t>(LoopbackServer::replyPayload(fields).size()));
    // The socket has read the four-byte marker already. The next int32 is the result, 0, and the
    // reply's fields follow it.
    EXPECT_EQ(reply->getReadPosition(), 4);
    EXPECT_EQ(reply->readInt32(), 0);
    EXPECT_EQ(reply->readInt32(), 77);
    request->release();
}

TEST_F(MISocketTest, SerialFollowsRepliesAndEmptyFrames)
{
    LoopbackServer server;
    connected(server);
    EXPECT_EQ(m_socket->getSerial(), 0);

    TestRequest* first = sendRequest(40001);
    ASSERT_TRUE(server.waitForFrames(1, kPatience));
    server.reply(5);
    ASSERT_TRUE(m_events.waitForType(m_socket, MISocketEvent::kProtocolArrived));
    // A reply moves the serial to one past its own: 5 gives 6.
    EXPECT_EQ(m_socket->getSerial(), 6);

    TestRequest* second = sendRequest(40002);
    ASSERT_TRUE(server.waitForFrames(2, kPatience));
    server.emptyFrame(9);
    ASSERT_TRUE(m_events.waitForType(m_socket, MISocketEvent::kEmptyFrame));
    // An empty frame's serial is taken as it stands, without adding one, so 9 stays 9.
    EXPECT_EQ(m_socket->getSerial(), 9);
    // A lower serial in an empty frame does not take it back.
    server.emptyFrame(3);
    ASSERT_TRUE(m_events.waitForType(m_socket, MISocketEvent::kEmptyFrame, 2));
    EXPECT_EQ(m_socket->getSerial(), 9);
    // Neither does a push.
    server.push(20, kChatPush);
    ASSERT_TRUE(m_events.waitForType(m_socket, MISocketEvent::kProtocolArrived, 2));
    EXPECT_EQ(m_socket->getSerial(), 9);

    TestRequest* third = sendRequest(40003);
    ASSERT_TRUE(server.waitForFrames(3, kPatience));
    const auto frames = server.frames();
    // Each frame carries the serial that held when it was sent: 0 at first, 6 after the reply and
    // 9 after the empty frame.
    EXPECT_EQ(frames[0].serial, 0);
    EXPECT_EQ(frames[1].serial, 6);
    EXPECT_EQ(frames[2].serial, 9);
    EXPECT_EQ(frames[2].code, 40003);
    first->release();
    second->release();
    third->release();
}

TEST_F(MISocketTest, OneReplyAnswersTheOldestRequestAndDropsTheRest)
{
    LoopbackServer server;
    connected(server);
    TestRequest* a = sendRequest(40001);
    TestRequest* b = sendRequest(40002);
    ASSERT_TRUE(server.waitForFrames(2, kPatience));

    server.reply(0, Fields().int32(1));
    server.push(0, kChatPush);  // something after the reply, to know the reply was handled
    ASSERT_TRUE(m_events.waitForType(m_socket, MISocketEvent::kProtocolArrived, 2));
    const auto arrived = m_events.ofType(MISocketEvent::kProtocolArrived);
    EXPECT_EQ(arrived[0]->getObject(), a);
    EXPECT_NE(a->getReceiveBuffer(), nullptr);
    // The second arrival is the push. A request dropped by the reply must not come back as an
    // event of its own.
    EXPECT_NE(arrived[1]->getObject(), b);
    EXPECT_EQ(b->getReceiveBuffer(), nullptr);
    // The socket let go of B: only the test's reference is left.
    EXPECT_TRUE(eventually([&] { return b->retainCount() == 1u; }));
    // Apart from progress events there are just the reply and the push, so dropping B was not
    // announced in some other way.
    EXPECT_EQ(m_events.all().size(), 2u + m_events.count(MISocketEvent::kBytesReceived));
    a->release();
    b->release();
}

TEST_F(MISocketTest, EmptyFrameReleasesOnlyKeepAlives)
{
    LoopbackServer server;
    connected(server);
    // Code 0 marks a keep-alive. It is sent first, so it would be the oldest waiting request and
    // would take the reply if the empty frame had not released it.
    TestRequest* keepAlive = sendRequest(0);
    TestRequest* request = sendRequest(40005);
    ASSERT_TRUE(server.waitForFrames(2, kPatience));

    server.emptyFrame(0);
    server.reply(1, Fields().int32(42));
    ASSERT_TRUE(m_events.waitForType(m_socket, MISocketEvent::kProtocolArrived));
    // The empty frame has no payload, so no progress event comes before it.
    EXPECT_EQ(m_events.all().front()->getType(), MISocketEvent::kEmptyFrame);
    EXPECT_EQ(m_events.count(MISocketEvent::kEmptyFrame), 1u);
    EXPECT_EQ(m_events.ofType(MISocketEvent::kProtocolArrived)[0]->getObject(), request);
    EXPECT_EQ(keepAlive->getReceiveBuffer(), nullptr);
    // The receive thread may hold its reference a moment longer, so the count is polled and not
    // read once.
    EXPECT_TRUE(eventually([&] { return keepAlive->retainCount() == 1u; }));
    keepAlive->release();
    request->release();
}

TEST_F(MISocketTest, RequestQueuedWhileConnectingGoesOutOnceConnected)
{
    LoopbackServer server(fullBacklogOptions());
    // This must exist before connect(), since it takes the only place in the queue and so keeps
    // the handshake from finishing.
    FullBacklog backlog(server.port());
    MISocket::Settings settings = quickSettings();
    settings.connectTimeout = kBacklogWait;
    makeSocket(settings);
    m_socket->connect(LoopbackServer::kHost, server.port(), false);

    ASSERT_FALSE(m_socket->isConnected());
    // A descriptor exists as soon as the attempt starts. Without one, send() would drop the
    // request and never queue it.
    ASSERT_NE(m_socket->getDescriptor(), -1);
    TestRequest* request = sendRequest(40002, Fields().int32(3));
    // Encoded at once, while the connection is still being made.
    EXPECT_EQ(request->getSendBuffer()->getLength(), 8);
    EXPECT_EQ(m_events.all().size(), 0u);

    // Room in the queue: the retried handshake completes and the request follows by itself.
    server.startAccepting();
    ASSERT_TRUE(server.waitForFrames(1, kBacklogWait));
    const auto frames = server.frames();
    EXPECT_EQ(frames[0].code, 40002);
    EXPECT_EQ(frames[0].serial, 0);
    m_events.drain(m_socket);
    ASSERT_FALSE(m_events.all().empty());
    // The connection is announced before anything else, although the request was queued earlier.
    EXPECT_EQ(m_events.all()[0]->getType(), MISocketEvent::kConnected);
    request->release();
}

TEST_F(MISocketTest, ConnectingOverlayShowsForConnectAndConnectedRequestsOnly)
{
    LoopbackServer server(fullBacklogOptions());
    FullBacklog backlog(server.port());
    std::vector<std::pair<MIProtocol*, int>> shown;
    MISocket::Settings settings = quickSettings();
    settings.connectTimeout = kBacklogWait;
    // Records the calls in place of a real overlay, keeping the protocol and the seconds so that
    // both can be compared.
    settings.showConnecting = [&](MIProtocol* protocol, int seconds) { shown.emplace_back(protocol, seconds); };
    makeSocket(settings);

    m_socket->connect(LoopbackServer::kHost, server.port(), true);
    ASSERT_EQ(shown.size(), 1u);
    // connect() has no protocol to name, so it passes null along with the 15 seconds.
    EXPECT_EQ(shown[0], std::make_pair(static_cast<MIProtocol*>(nullptr), 15));

    TestRequest* early = new TestRequest(40001);
    m_socket->send(early, true);  // still connecting: no overlay
    early->release();
    EXPECT_EQ(shown.size(), 1u);

    server.startAccepting();
    ASSERT_TRUE(m_events.waitFor(m_socket, [&](const EventLog&) { return m_socket->isConnected(); }, kBacklogWait));
    auto* later = new TestRequest(40002);
    m_socket->send(later, true);
    auto* quiet = new TestRequest(40003);
    m_socket->send(quiet, false);
    quiet->release();
    // The quiet request asked for no overlay, so only the later one adds a call.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], std::make_pair(static_cast<MIProtocol*>(later), 15));
    // The early request, queued while connecting, is sent too, which makes three frames with the
    // later and quiet ones.
    EXPECT_TRUE(server.waitForFrames(3, kBacklogWait));
    later->release();  // the test's reference, given up as the facade does
}

// The ways a connection can end: the peer closes at different points of a frame, no connection
// comes about, a write cannot finish, or this side shuts down.
enum class Ending {
    kPeerClosesBeforeAnyByte,
    kPeerClosesAfterTwoHeaderBytes,
    kPeerClosesAfterHeader,
    kPeerClosesMidPayload,
    kRefused,
    kConnectTimeout,
    kPeerStopsReadingMidFrame,
    kPeerResetsMidWrite,
    kShutdownSocket,
    kShutdownWhileConnecting,
};

struct EndingCase
{
    const char* name;
    Ending ending;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages in place
// of its raw bytes.
void PrintTo(const EndingCase& c, std::ostream* os)
{
    *os << c.name;
}

// Becomes the last part of the test's name, so the names have to be unique and free of spaces or
// punctuation.
std::string endingName(const testing::TestParamInfo<EndingCase>& info)
{
    return info.param.name;
}

class MISocketEndingTest : public MISocketTest, public testing::WithParamInterface<EndingCase>
{
};

// However a connection ends, the main thread hears exactly one disconnection, no half message,
// and both threads are gone.
TEST_P(MISocketEndingTest, EndsWithOneDisconnectAndNoThreads)
{
    const Ending ending = GetParam().ending;
    LoopbackServer::Options options;
    // Only these two need an attempt that stays unanswered; the others use a server that accepts.
    if (ending == Ending::kConnectTimeout || ending == Ending::kShutdownWhileConnecting) {
        options = fullBacklogOptions();
    }
    if (ending == Ending::kPeerStopsReadingMidFrame || ending == Ending::kPeerResetsMidWrite) {
        // A small receive buffer at the peer makes the large write stall soon after the server
        // stops reading.
        options.receiveBufferSize = 64 * 1024;
    }
    LoopbackServer server(options);
    std::optional<FullBacklog> backlog;
    std::optional<ClosedPort> closedPort;
    MISocket::Settings settings = quickSettings();
    // Short limits let the time-out endings come quickly. Endings that should come from something
    // else either happen at once or set a longer limit.
    settings.connectTimeout = 300ms;
    settings.sendTimeout = 300ms;
    TestRequest* request = nullptr;
    const Bytes reply = LoopbackServer::frame(0, LoopbackServer::replyPayload(Fields().int32(1).int32(2).int32(3)));

    switch (ending) {
    case Ending::kPeerClosesBeforeAnyByte:
        // Asked for before the connection is made, so that the server ends it without having sent
        // a byte.
        server.closeConnection();
        makeSocket(settings)->connect(LoopbackServer::kHost, server.port(), false);
        break;
    case Ending::kPeerClosesAfterTwoHeaderBytes:
    case Ending::kPeerClosesAfterHeader:
    case Ending::kPeerClosesMidPayload: {
        connected(server, settings);
        request = sendRequest(40001);
        ASSERT_TRUE(server.waitForFrames(1, kPatience));
        // The header is two int32 values, length and serial. A cut at 2 leaves part of the length,
        // 8 is the whole header with no payload, and 14 leaves six payload bytes.
        const size_t cut = ending == Ending::kPeerClosesAfterTwoHeaderBytes ? 2
                           : ending == Ending::kPeerClosesAfterHeader     ? 8
                                                                          : 14;
        server.closeAfter(reply, cut);
        break;
    }
    case Ending::kRefused:
        // Held outside the switch so that the port stays bound, and so unused by others, until the
        // test ends.
        closedPort.emplace();
        makeSocket(settings)->connect(LoopbackServer::kHost, closedPort->port(), false);
        break;
    case Ending::kConnectTimeout:
        backlog.emplace(server.port());
        makeSocket(settings)->connect(LoopbackServer::kHost, server.port(), false);
        break;
    case Ending::kPeerStopsReadingMidFrame:
    case Ending::kPeerResetsMidWrite:
        connected(server, settings);
        server.stopReading();
        // Without this wait the server might still read part of the request, and the write could
        // get further than intended.
        ASSERT_TRUE(server.waitForSteps(kPatience));
        // Far more than both ends' buffers hold.
        request = sendRequest(40001, Bytes(8 * 1024 * 1024, 0x11));
        if (ending == Ending::kPeerResetsMidWrite) server.resetConnection();
        break;
    case Ending::kShutdownSocket:
        connected(server, settings);
        m_socket->shutdownSocket();
        break;
    case Ending::kShutdownWhileConnecting:
        backlog.emplace(server.port());
        // The long limit makes sure that the shutdown ends the attempt and not the time-out.
        settings.connectTimeout = kBacklogWait;
        makeSocket(settings)->connect(LoopbackServer::kHost, server.port(), false);
        m_socket->shutdownSocket();
        break;
    }

    ASSERT_TRUE(m_events.waitForType(m_socket, MISocketEvent::kDisconnected, 1));
    // Both threads end by themselves, and nothing more is posted once they have.
    EXPECT_TRUE(MISocket::waitForThreads(kPatience)) << MISocket::liveThreadCount() << " socket threads left";
    m_events.drain(m_socket);
    EXPECT_EQ(m_events.count(MISocketEvent::kDisconnected), 1u);
    // A frame that was cut short must not reach the main thread as a message.
    EXPECT_EQ(m_events.count(MISocketEvent::kProtocolArrived), 0u);
    EXPECT_EQ(m_socket->getDescriptor(), -1);
    EXPECT_FALSE(m_socket->isConnected());

    MISocketEvent* disconnect = m_events.ofType(MISocketEvent::kDisconnected)[0];
    if (ending == Ending::kPeerStopsReadingMidFrame) {
        // Part of the frame went out before the time-out: the request is named.
        EXPECT_EQ(disconnect->getObject(), request);
    }
    if (request != nullptr) {
        // The partly received reply must not have been attached to the request either.
        EXPECT_EQ(request->getReceiveBuffer(), nullptr);
        request->release();
    }
    // Sending afterwards finds no descriptor and is not reported again.
    auto* late = new TestRequest(40002);
    m_socket->send(late, false);
    // With no descriptor, send() keeps no reference, so only the one from new is left.
    EXPECT_EQ(late->retainCount(), 1u);
    late->release();
    m_events.drain(m_socket);
    EXPECT_EQ(m_events.count(MISocketEvent::kDisconnected), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    MISocketEndings, MISocketEndingTest,
    testing::Values(EndingCase{"PeerClosesBeforeAnyByte", Ending::kPeerClosesBeforeAnyByte},
                    EndingCase{"PeerClosesAfterTwoHeaderBytes", Ending::kPeerClosesAfterTwoHeaderBytes},
                    EndingCase{"PeerClosesAfterHeader", Ending::kPeerClosesAfterHeader},
                    EndingCase{"PeerClosesMidPayload", Ending::kPeerClosesMidPayload},
                    EndingCase{"Refused", Ending::kRefused}, EndingCase{"ConnectTimeout", Ending::kConnectTimeout},
                    EndingCase{"PeerStopsReadingMidFrame", Ending::kPeerStopsReadingMidFrame},
                    EndingCase{"PeerResetsMidWrite", Ending::kPeerResetsMidWrite},
                    EndingCase{"ShutdownSocket", Ending::kShutdownSocket},
                    EndingCase{"ShutdownWhileConnecting", Ending::kShutdownWhileConnecting}),
    endingName);

TEST_F(MISocketTest, CloseEndsTheThreadsWithoutReporting)
{
    // The two rounds differ in what the threads are waiting for: the next bytes from the server,
    // or the handshake.
    for (bool whileConnecting : {false, true}) {
        SCOPED_TRACE(whileConnecting ? "while connecting" : "connected");
        LoopbackServer server(whileConnecting ? fullBacklogOptions() : LoopbackServer::Options());
        std::optional<FullBacklog> backlog;
        MISocket::Settings settings = quickSettings();
        settings.connectTimeout = kBacklogWait;
        if (whileConnecting) {
            backlog.emplace(server.port());
            makeSocket(settings)->connect(LoopbackServer::kHost, server.port(), false);
        } else {
            connected(server, settings);
            TestRequest* pending = sendRequest(40001);
            ASSERT_TRUE(server.waitForFrames(1, kPatience));
            // The request is still unanswered, so from here the socket's own reference keeps it
            // alive until close() lets go of it.
            pending->release();
        }
        m_socket->close();
        // Well before the connect time-out: close wakes every wait.
        EXPECT_TRUE(MISocket::waitForThreads(kPatience));
        m_events.drain(m_socket);
        // A disconnection that the caller asked for through close() is not news and must not be
        // reported.
        EXPECT_EQ(m_events.count(MISocketEvent::kDisconnected), 0u);
        EXPECT_EQ(m_socket->getDescriptor(), -1);
        // Only in the connected round does the server have an accepted connection that it can see
        // closing.
        if (!whileConnecting) {
            EXPECT_TRUE(server.waitForPeerClosed(0, kPatience));
        }
        // Makes room for the next round's socket, and the null keeps TearDown() from closing a
        // released one.
        m_socket->release();
        m_socket = nullptr;
        m_events.clear();
    }
}

TEST_F(MISocketTest, ShortAndNegativeLengthsAreEmptyFrames)
{
    LoopbackServer server;
    connected(server);
    // The length counts the serial's four bytes, so 4 means no payload at all. Smaller and
    // negative values must be treated the same way, and INT_MIN checks that subtracting the 4 does
    // no harm.
    const int32_t lengths[] = {0, 1, 2, 3, 4, -1, -4, INT_MIN};
    for (int32_t length : lengths) server.emptyFrame(2, length);
    ASSERT_TRUE(m_events.waitForType(m_socket, MISocketEvent::kEmptyFrame, std::size(lengths)));

    // The stream is still in step: a request and its reply go through.
    TestRequest* request = sendRequest(40001);
    ASSERT_TRUE(server.waitForFrames(1, kPatience));
    // The empty frames carried serial 2, which this request picks up.
    EXPECT_EQ(server.frames()[0].serial, 2);
    server.reply(2, Fields().int32(5));
    ASSERT_TRUE(m_events.waitForType(m_socket, MISocketEvent::kProtocolArrived));
    // Only the reply's payload was reported as progress; the eight empty frames added nothing.
    EXPECT_EQ(m_events.count(MISocketEvent::kBytesReceived), 1u);
    EXPECT_EQ(m_events.count(MISocketEvent::kDisconnected), 0u);
    request->release();
}

TEST_F(MISocketTest, TrickledFrameArrivesWholeWithOneProgressEventPerRead)
{
    LoopbackServer server;
    connected(server);
    TestRequest* request = sendRequest(40001);
    ASSERT_TRUE(server.waitForFrames(1, kPatience));
    const Bytes fields = Fields().int32(123456).string("trickled");
    const Bytes payload = LoopbackServer::replyPayload(fields);
    // Sending the frame slowly forces the receive thread to put header and payload together from
    // several reads.
    server.trickle(LoopbackServer::frame(0, payload), 2ms);

    ASSERT_TRUE(m_events.waitForType(m_socket, MISocketEvent::kProtocolArrived));
    const auto progress = m_events.ofType(MISocketEvent::kBytesReceived);
    int32_t total = 0;
    for (MISocketEvent* event : progress) {
        EXPECT_GT(event->getValue(), 0);
        total += event->getValue();
    }
    // The progress values add up to the payload alone; the eight header bytes are not included.
    EXPECT_EQ(total, static_cast<int32_t>(payload.size()));
    // More than one event proves that the payload really came in pieces, without which the test
    // would show nothing.
    EXPECT_GT(progress.size(), 1u);
    EXPECT_EQ(m_events.all().back()->getType(), MISocketEvent::kProtocolArrived);
    EXPECT_EQ(payloadOf(request->getReceiveBuffer()), payload);
    request->release();
}

TEST_F(MISocketTest, BurstOfPushesArrivesInOrder)
{
    LoopbackServer server;
    connected(server);
    Bytes burst;
    for (int32_t i = 0; i < 100; ++i) {
        const Bytes frame = LoopbackServer::frame(i, LoopbackServer::pushPayload(kChatPush, Fields().int32(i)));
        burst.insert(burst.end(), frame.begin(), frame.end());
    }
    // Sent as one run of bytes, so frame borders do not match reads and the receiver has to split
    // them by their lengths.
    server.sendRaw(burst);

    ASSERT_TRUE(m_events.waitForType(m_socket, MISocketEvent::kProtocolArrived, 100));
    const auto arrived = m_events.ofType(MISocketEvent::kProtocolArrived);
    ASSERT_EQ(arrived.size(), 100u);
    for (int32_t i = 0; i < 100; ++i) {
        auto* push = static_cast<MIProtocol*>(arrived[i]->getObject());
        EXPECT_EQ(push->getKind(), MIProtocol::kPush);
        EXPECT_EQ(push->getCode(), kChatPush);
        // Four bytes of marker and four of code have been read, so the next int32 is the push's
        // own field.
        EXPECT_EQ(push->getReceiveBuffer()->getReadPosition(), 8);
        EXPECT_EQ(push->getReceiveBuffer()->readInt32(), i);
        // The event holds the only reference.
        EXPECT_TRUE(eventually([&] { return push->retainCount() == 1u; }));
    }
    // The pushes carried serials 0 to 99, and none of them may move the socket's serial.
    EXPECT_EQ(m_socket->getSerial(), 0);
}

TEST_F(MISocketTest, UnknownPushIsDropped)
{
    LoopbackServer server;
    connected(server);
    // The decoder does not know 51999. This push and the short one after it must vanish without
    // ending the connection, which the known push then proves.
    server.push(0, 51999, Fields().int32(1));
    server.sendFrame(0, {0, 0, 0, 7, 0});  // a push too short to name its code
    server.push(0, kChatPush, Fields().int32(2));
    ASSERT_TRUE(m_events.waitForType(m_socket, MISocketEvent::kProtocolArrived));
    // Gives a wrongly delivered push 100 ms to turn up. The wait is expected to run out, so its
    // outcome is not checked.
    m_events.waitForType(m_socket, MISocketEvent::kProtocolArrived, 2, 100ms);
    const auto arrived = m_events.ofType(MISocketEvent::kProtocolArrived);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(static_cast<MIProtocol*>(arrived[0]->getObject())->getCode(), kChatPush);
}

TEST_F(MISocketTest, FrameOverTheLimitEndsTheConnectionUnread)
{
    struct Case
    {
        const char* name;
        int32_t limit;
        int32_t length;
    };
    // Taking the serial's four bytes from 1005 leaves a payload of 1001, one more than the limit.
    // The other case uses the largest int32 against the default limit.
    const Case cases[] = {
        {"just over a small limit", 1000, 1000 + 4 + 1},
        {"largest length, default limit", MISocket::Settings().maxFrameLength, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        MISocket::Settings settings = quickSettings();
        settings.maxFrameLength = c.limit;
        connected(server, settings);
        // The length and serial are followed by four payload bytes. Those must stay unread, which
        // is why no progress event may appear below.
        Bytes header = Fields().int32(c.length).int32(0).int32(0);
        server.sendRaw(header);
        ASSERT_TRUE(m_events.waitForType(m_socket, MISocketEvent::kDisconnected));
        EXPECT_TRUE(MISocket::waitForThreads(kPatience));
        m_events.drain(m_socket);
        EXPECT_EQ(m_events.count(MISocketEvent::kDisconnected), 1u);
        EXPECT_EQ(m_events.count(MISocketEvent::kBytesReceived), 0u);
        EXPECT_EQ(m_events.count(MISocketEvent::kProtocolArrived), 0u);
        m_socket->release();
        m_socket = nullptr;
        m_events.clear();
    }
}

TEST_F(MISocketTest, BadHostIsReportedOnceWithoutThreads)
{
    // Only a full dotted IPv4 address is accepted. Refused are a host name, the short form, an
    // empty text, IPv6, a part above 255, a trailing space and null.
    const char* hosts[] = {"localhost", "127.1", "", "::1", "256.0.0.1", "127.0.0.1 ", nullptr};
    for (const char* host : hosts) {
        SCOPED_TRACE(host != nullptr ? host : "(null)");
        makeSocket()->connect(host, 80, false);
        // Checked straight after connect(), without waiting, because a refused address must not
        // start a thread at all.
        EXPECT_EQ(MISocket::liveThreadCount(), 0);
        EXPECT_EQ(m_socket->getDescriptor(), -1);
        auto* request = new TestRequest(40001);
        m_socket->send(request, false);
        EXPECT_EQ(request->retainCount(), 1u);
        request->release();
        m_events.drain(m_socket);
        // Both connect() and the later send() fail, yet the log holds a single disconnection.
        EXPECT_EQ(m_events.types(), std::vector<int32_t>{MISocketEvent::kDisconnected});
        m_socket->release();
        m_socket = nullptr;
        m_events.clear();
    }
}

TEST_F(MISocketTest, LocalProtocolsLoopBackOnlyWhileConnected)
{
    LoopbackServer server;
    auto* local = new TestRequest(40001);
    local->setLocal(true);
    // Before a connection exists the protocol is dropped: no event is queued, not even for a
    // protocol that needs no network.
    makeSocket()->postLocalProtocol(local);
    EXPECT_EQ(m_socket->getEventCount(), 0u);
    m_socket->release();
    m_socket = nullptr;

    connected(server);
    m_socket->postLocalProtocol(local);
    m_events.drain(m_socket);
    ASSERT_EQ(m_events.all().size(), 1u);
    EXPECT_EQ(m_events.all()[0]->getType(), MISocketEvent::kProtocolArrived);
    EXPECT_EQ(m_events.all()[0]->getObject(), local);
    local->release();
}

TEST_F(MISocketTest, OverlayTimeOutRearmsTheDisconnectReport)
{
    auto* socket = makeSocket();
    // The first report uses up the permission, so the second is swallowed. Setting the flag allows
    // one more, which gives two events from three posts.
    socket->postEvent(MISocketEvent::kDisconnected, nullptr);
    socket->postEvent(MISocketEvent::kDisconnected, nullptr);
    socket->setReportDisconnect(true);
    socket->postEvent(MISocketEvent::kDisconnected, nullptr);
    m_events.drain(socket);
    EXPECT_EQ(m_events.count(MISocketEvent::kDisconnected), 2u);
}

// Counts the listener's calls and notes one that came before its event could be popped.
std::atomic<int> s_listenerCalls{0};
// Shared through globals because the listener is a plain function that cannot capture, and atomic
// because it runs on the socket's threads as well as the test's.
std::atomic<MISocket*> s_listenedSocket{nullptr};
std::atomic<bool> s_calledBeforeQueued{false};

// Compares the number of calls with the queue's size. If the second call came while only one event
// was queued, 1 < 2 would set the flag. The sum only works while nothing is popped.
void countQueuedEvent()
{
    const int calls = ++s_listenerCalls;
    MISocket* socket = s_listenedSocket.load();
    if (socket != nullptr && socket->getEventCount() < static_cast<unsigned int>(calls))
        s_calledBeforeQueued = true;
}

TEST_F(MISocketTest, TheListenerHearsOfEveryEventOnItsThreadOnceItIsQueued)
{
    // Nothing pops the queue here: at its k-th call the listener must find k events queued.
    s_listenerCalls = 0;
    s_calledBeforeQueued = false;
    // The listener is set for the class and not for one socket, so it has to be taken away again
    // before the test ends.
    MISocket::setEventListener(countQueuedEvent);
    LoopbackServer server;
    MISocket* socket = makeSocket();
    // Stored before connect(), since the first event may come at any moment after it.
    s_listenedSocket = socket;
    socket->connect(LoopbackServer::kHost, server.port(), false);
    EXPECT_TRUE(eventually([&] { return s_listenerCalls.load() >= 1 && socket->isConnected(); }));
    TestRequest* request = sendRequest(40001);
    ASSERT_TRUE(server.waitForFrames(1, kPatience));
    server.reply(0, Fields().int32(1));
    // The payload's bytes, then the reply, each from the receive thread.
    EXPECT_TRUE(eventually([&] { return s_listenerCalls.load() >= 3; }));
    EXPECT_EQ(socket->getEventCount(), static_cast<unsigned int>(s_listenerCalls.load()));
    EXPECT_FALSE(s_calledBeforeQueued.load());
    // Of two disconnections only the first is reported, and told.
    socket->postEvent(MISocketEvent::kDisconnected, nullptr);
    socket->postEvent(MISocketEvent::kDisconnected, nullptr);
    EXPECT_EQ(socket->getEventCount(), static_cast<unsigned int>(s_listenerCalls.load()));
    MISocket::setEventListener(nullptr);
    s_listenedSocket = nullptr;
    // Events are popped only now, because an earlier drain would have made the queue smaller than
    // the number of calls.
    m_events.drain(socket);
    request->release();
}

// Holds the receive thread inside the reply's event until the main thread has acted on it.
std::atomic<MIProtocol*> s_heldReply{nullptr};
std::atomic<bool> s_replyHeld{false};
std::atomic<bool> s_replySeen{false};

// Called on the thread that queued the event, so sleeping here stops that thread right after the
// reply became visible. The exchange lets only the first matching call wait, and 500 steps of 10
// ms limit the wait to about five seconds if the test never answers.
void holdTheReply()
{
    MIProtocol* reply = s_heldReply.load();
    // The payload's progress events come before the reply has its buffer.
    if (reply == nullptr || reply->getReceiveBuffer() == nullptr || s_replyHeld.exchange(true)) return;
    for (int i = 0; i < 500 && !s_replySeen.load(); ++i) std::this_thread::sleep_for(10ms);
}

// The main thread may see a reply as soon as it is queued and send the next request at once:
// that request must carry the serial the reply set and still wait for its own reply after the
// receive thread has finished with the first one (settled later, it was swept away unanswered).
TEST_F(MISocketTest, ARequestSentOnSeeingAReplyGetsItsOwnReply)
{
    LoopbackServer server;
    connected(server);
    TestRequest* first = sendRequest(40001);
    ASSERT_TRUE(server.waitForFrames(1, kPatience));
    // The request to hold is set before the listener is installed and before the reply is sent, so
    // the reply cannot slip past.
    s_heldReply = first;
    s_replyHeld = false;
    s_replySeen = false;
    MISocket::setEventListener(holdTheReply);
    server.reply(5, Fields().int32(1));
    // The event can be popped although the receive thread is still inside the listener, and that
    // is the moment the next request is sent.
    ASSERT_TRUE(m_events.waitForType(m_socket, MISocketEvent::kProtocolArrived));
    TestRequest* second = sendRequest(40002);
    ASSERT_TRUE(server.waitForFrames(2, kPatience));
    // Set only after the second request has reached the server, so that it was certainly sent
    // while the receive thread was held.
    s_replySeen = true;
    // The held thread goes on; a push after it shows that it has.
    server.push(0, kChatPush);
    ASSERT_TRUE(m_events.waitForType(m_socket, MISocketEvent::kProtocolArrived, 2));
    MISocket::setEventListener(nullptr);
    s_heldReply = nullptr;
    // Shows that the thread was really stopped; otherwise the test would pass without having tried
    // the overlap.
    EXPECT_TRUE(s_replyHeld.load());
    // The reply's serial 5 had already moved the socket to 6 when its event could be seen.
    EXPECT_EQ(server.frames()[1].serial, 6);

    server.reply(6, Fields().int32(2));
    ASSERT_TRUE(m_events.waitForType(m_socket, MISocketEvent::kProtocolArrived, 3));
    // The arrivals are the first reply, the push and then this one. If the second request had been
    // dropped, its reply would have had no request to go to.
    EXPECT_EQ(m_events.ofType(MISocketEvent::kProtocolArrived)[2]->getObject(), second);
    EXPECT_NE(second->getReceiveBuffer(), nullptr);
    first->release();
    second->release();
}

// The shared socket: each connection gets a fresh socket whose threads stay on it.
class MISocketSharedTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(MISocket::liveThreadCount(), 0); }
    void TearDown() override
    {
        // Also run after a test that destroyed the shared socket itself, so destroying it twice
        // has to be harmless.
        MISocket::destroyShared();
        EXPECT_EQ(MISocket::liveThreadCount(), 0);
    }
};

TEST_F(MISocketSharedTest, OldThreadsNeverTouchTheNewConnection)
{
    std::atomic<int> threadsAtDecoderEnd{-1};
    // Records how many socket threads are left when the decoder ends; -1 would mean that it never
    // did.
    auto* decoder = new TestDecoder({kChatPush}, [&] { threadsAtDecoderEnd = MISocket::liveThreadCount(); });
    MISocket::createShared(decoder, quickSettings());
    // The shared socket holds its own reference, and resetShared() must pass the decoder on, so it
    // ends only at destroyShared().
    decoder->release();
    LoopbackServer server;
    EventLog oldEvents;
    EventLog newEvents;

    MISocket* old = MISocket::sharedSocket();
    // Keeps the old socket alive after it has been replaced, so that its events and descriptor can
    // still be examined.
    old->retain();
    old->connect(LoopbackServer::kHost, server.port(), false);
    ASSERT_TRUE(oldEvents.waitForType(old, MISocketEvent::kConnected));
    // Left unanswered on purpose: the reset happens while the old socket still has a request
    // waiting.
    auto* first = new TestRequest(40001);
    old->send(first, false);
    first->release();
    ASSERT_TRUE(server.waitForFrames(1, kPatience));

    MISocket::resetShared();
    MISocket* fresh = MISocket::sharedSocket();
    ASSERT_NE(fresh, old);
    // The serial belongs to one connection and starts again at 0.
    EXPECT_EQ(fresh->getSerial(), 0);
    fresh->connect(LoopbackServer::kHost, server.port(), false);
    ASSERT_TRUE(newEvents.waitForType(fresh, MISocketEvent::kConnected));
    auto* second = new TestRequest(40002);
    fresh->send(second, false);
    ASSERT_TRUE(server.waitForFrames(2, kPatience));
    server.reply(0, Fields().int32(8));
    ASSERT_TRUE(newEvents.waitForType(fresh, MISocketEvent::kProtocolArrived));
    EXPECT_EQ(newEvents.ofType(MISocketEvent::kProtocolArrived)[0]->getObject(), second);

    // The server sees the first connection close, while the second has just carried a request and
    // its reply.
    EXPECT_TRUE(server.waitForPeerClosed(0, kPatience));
    const auto frames = server.frames();
    EXPECT_EQ(frames[0].connection, 0);
    EXPECT_EQ(frames[1].connection, 1);
    oldEvents.drain(old);
    // The old socket reports nothing after its connection was made, neither a disconnection nor
    // the reply meant for the new one.
    EXPECT_EQ(oldEvents.types(), std::vector<int32_t>{MISocketEvent::kConnected});
    EXPECT_EQ(old->getDescriptor(), -1);
    old->release();
    second->release();
    newEvents.clear();

    MISocket::destroyShared();
    EXPECT_EQ(MISocket::sharedSocket(), nullptr);
    // Zero shows that the threads of both sockets had ended before the decoder they share went
    // away.
    EXPECT_EQ(threadsAtDecoderEnd.load(), 0);
}

}  // namespace
