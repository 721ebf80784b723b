// The game socket's receive path, buffer reads and request round trip, each beside a plain
// baseline on the same kind of loopback connection.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "core/CCString.h"
#include "framework/net/MINotifyProtocolHeaderDecoder.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocket.h"
#include "framework/net/MISocketBuffer.h"
#include "framework/net/MISocketEvent.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr int32_t kPushCode = 51000;
constexpr int32_t kRequestCode = 40001;

void put32(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Undoes put32. Each byte is widened to uint32_t before its shift, because a byte of 0x80 or more
// shifted by 24 as a plain int would reach the sign bit; the final cast lets a written -1 come
// back as -1.
int32_t get32(const uint8_t* in)
{
    return static_cast<int32_t>((uint32_t{in[0]} << 24) | (uint32_t{in[1]} << 16) | (uint32_t{in[2]} << 8) |
                                uint32_t{in[3]});
}

bool writeAll(int fd, const uint8_t* bytes, size_t count)
{
    while (count > 0) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE
        // and end the whole benchmark process instead of returning an error. Since send may take
        // only part of the bytes, the loop goes on from where it stopped.
        const ssize_t n = ::send(fd, bytes, count, MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

// Fills exactly count bytes or returns false. recv gives 0 when the peer has closed, which is how
// echoServer learns that it is done; a count of 0 succeeds without touching the socket or the
// pointer.
bool readAll(int fd, uint8_t* bytes, size_t count)
{
    while (count > 0) {
        const ssize_t n = ::recv(fd, bytes, count, 0);
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

class Push : public MIProtocol
{
public:
    Push(MISocketBuffer* buffer) : MIProtocol(kPush)
    {
        setCode(kPushCode);
        setReceiveBuffer(buffer);
    }
};

class Decoder : public MINotifyProtocolHeaderDecoder
{
public:
    MIProtocol* createNotify(int32_t code, MISocketBuffer* buffer) override
    {
        return code == kPushCode ? new Push(buffer) : nullptr;
    }
};

class Request : public MIProtocol
{
public:
    Request() : MIProtocol(kRequest) { setCode(kRequestCode); }
    void encode() override
    {
        // The base encoding has to come first: the number and the string follow what it writes, in
        // the order that BM_RawPingPong lays out by hand.
        MIProtocol::encode();
        getSendBuffer()->writeInt32(7);
        getSendBuffer()->writeString("ping");
    }
};

// A listening socket on 127.0.0.1 and the connections it accepts.
class Listener
{
public:
    // The port is left at zero for bind, so the system picks a free one and runs do not collide on
    // a fixed number; getsockname then reads back which one it was.
    Listener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_fd, 8);
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~Listener() { ::close(m_fd); }
    int port() const { return m_port; }
    int accept() const { return ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC); }

    // A plain blocking client connection to this listener.
    int connectRaw() const
    {
        // connect returns once the kernel has queued the connection on the listening socket,
        // before anyone accepts it, so one thread can call connectRaw and then accept.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(m_port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        return fd;
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

// A socket connected to the listener; the server side of the connection is serverFd.
struct Connected
{
    MISocket* socket = nullptr;
    int serverFd = -1;
    bool ok = false;

    explicit Connected(const Listener& listener)
    {
        auto* decoder = new Decoder();
        socket = new MISocket(decoder);
        decoder->release();
        socket->connect("127.0.0.1", listener.port(), false);
        serverFd = listener.accept();
        // accept returning does not say that the client side has noticed its connection yet, so
        // this waits for isConnected, at most five seconds. The events queued so far are then
        // drained, to keep the setup out of what a benchmark pops.
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!socket->isConnected() && Clock::now() < deadline) std::this_thread::yield();
        while (MISocketEvent* event = socket->popEvent()) event->release();
        ok = serverFd >= 0 && socket->isConnected();
    }
    ~Connected()
    {
        socket->close();
        socket->release();
        if (serverFd >= 0) ::close(serverFd);
        MISocket::waitForThreads(std::chrono::seconds(5));
    }
};

// Push frames of the given payload size, each carrying its index, enough to make a burst of
// about a megabyte.
Bytes pushBurst(size_t payloadSize, int& frames)
{
    // Twelve bytes are the smallest payload, since each one starts with three int32 values;
    // anything less would make the payloadSize - 12 below wrap around.
    payloadSize = std::max<size_t>(payloadSize, 12);
    // The frame count is held between 16 and 4096: 64-byte payloads would need 16384 frames and
    // get 4096, 4096-byte payloads get 256, and 1 MiB payloads get 16 instead of one.
    frames = static_cast<int>(std::clamp<size_t>((1u << 20) / payloadSize, 16, 4096));
    Bytes burst;
    burst.reserve((payloadSize + 8) * static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // The length word counts what follows it: one more header word and the payload. A payload
        // of 64 gives 68, and the whole frame takes 72 bytes, which is the payloadSize + 8
        // reserved above.
        put32(burst, static_cast<uint32_t>(payloadSize + 4));
        put32(burst, 0);
        put32(burst, 1);
        put32(burst, kPushCode);
        put32(burst, static_cast<uint32_t>(i));
        burst.resize(burst.size() + payloadSize - 12, static_cast<uint8_t>(i));
    }
    return burst;
}

// Frames through the receive thread into the event queue, drained as the main layer would.
void BM_SocketReceiveFrames(benchmark::State& state)
{
    Listener listener;
    Connected link(listener);
    if (!link.ok) {
        state.SkipWithError("no connection");
        return;
    }
    int frames = 0;
    const Bytes burst = pushBurst(static_cast<size_t>(state.range(0)), frames);
    int arrived = 0;
    int lastIndex = -1;
    for (auto _ : state) {
        // The burst is written from its own thread because send blocks once the socket buffers are
        // full; this thread has to be popping events meanwhile.
        std::thread writer([&] { writeAll(link.serverFd, burst.data(), burst.size()); });
        arrived = 0;
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (arrived < frames && Clock::now() < deadline) {
            MISocketEvent* event = link.socket->popEvent();
            if (event == nullptr) {
                std::this_thread::yield();
                continue;
            }
            if (event->getType() == MISocketEvent::kProtocolArrived) {
                ++arrived;
                auto* push = static_cast<MIProtocol*>(event->getObject());
                // The read position is already past the 1 and the push code, so the next int32 is
                // the index. It is read before the event is released, since the event may hold the
                // last reference to the push.
                lastIndex = push->getReceiveBuffer()->readInt32();
            }
            event->release();
        }
        writer.join();
        if (arrived != frames || lastIndex != frames - 1) break;
    }
    // The library accepts a loop left early only when the benchmark is marked as skipped, so the
    // break above has to end in SkipWithError.
    if (arrived != frames || lastIndex != frames - 1) {
        state.SkipWithError("not every frame arrived");
        return;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(burst.size()));
    state.counters["frames"] = frames;
}
// The sizes run 64, 256, 4096, 65536 and 1048576. Real time is used because much of the work
// happens on other threads, which this thread's CPU time would leave out.
BENCHMARK(BM_SocketReceiveFrames)->RangeMultiplier(16)->Range(64, 1 << 20)->UseRealTime();

// Baseline: the same bytes read by a plain loop on a loopback connection.
void BM_PlainReadLoop(benchmark::State& state)
{
    Listener listener;
    const int client = listener.connectRaw();
    const int server = listener.accept();
    int frames = 0;
    const Bytes burst = pushBurst(static_cast<size_t>(state.range(0)), frames);
    Bytes sink(64 * 1024);
    size_t total = 0;
    for (auto _ : state) {
        std::thread writer([&] { writeAll(server, burst.data(), burst.size()); });
        total = 0;
        while (total < burst.size()) {
            // Never asks for more than the rest of the burst, so total cannot pass burst.size().
            // The bytes are dropped: each read overwrites the sink.
            const ssize_t n = ::recv(client, sink.data(), std::min(sink.size(), burst.size() - total), 0);
            if (n <= 0) break;
            total += static_cast<size_t>(n);
        }
        writer.join();
        if (total != burst.size()) break;
    }
    ::close(client);
    ::close(server);
    if (total != burst.size()) {
        state.SkipWithError("short read");
        return;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(burst.size()));
}
BENCHMARK(BM_PlainReadLoop)->RangeMultiplier(16)->Range(64, 1 << 20)->UseRealTime();

// A payload of records as replies carry them: int32, int64, string.
MISocketBuffer* recordPayload(int records)
{
    auto* buffer = new MISocketBuffer(1024);
    for (int i = 0; i < records; ++i) {
        buffer->writeInt32(i);
        // The shift puts the index above the low 32 bits, so a read that lost the upper half would
        // give a wrong sum; the reader shifts it back by 33.
        buffer->writeInt64(int64_t{i} << 33);
        buffer->writeString("record name");
    }
    return buffer;
}

void BM_BufferReadFields(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    MISocketBuffer* source = recordPayload(records);
    Bytes bytes(static_cast<size_t>(source->getLength()));
    source->readBytes(bytes.data(), source->getLength());
    source->release();

    int64_t sum = 0;
    bool overrun = false;
    for (auto _ : state) {
        // A received payload: one chunk of exactly its length. Only the reads are timed.
        auto* buffer = new MISocketBuffer(static_cast<int32_t>(bytes.size()));
        buffer->writeBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
        const auto start = Clock::now();
        sum = 0;
        for (int i = 0; i < records; ++i) {
            sum += buffer->readInt32();
            sum += buffer->readInt64() >> 33;
            CCString* name = buffer->readString();
            sum += name->length();
            name->release();
        }
        benchmark::DoNotOptimize(sum);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        // Reading too far and leaving bytes behind both count as a failure. The value is that of
        // the last iteration, as is sum.
        overrun = buffer->isOverrun() || buffer->getRemaining() != 0;
        buffer->release();
    }
    // Each record adds its index twice and the 11 characters of the name. For 1000 records that is
    // 1000 * 999 + 1000 * 11 = 1010000.
    const int64_t expected = int64_t{records} * (records - 1) + int64_t{records} * 11;
    if (overrun || sum != expected) {
        state.SkipWithError("fields read wrong");
        return;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_BufferReadFields)->Arg(1000)->UseManualTime();

// Baseline: one memcpy of the same payload.
void BM_MemcpyPayload(benchmark::State& state)
{
    MISocketBuffer* source = recordPayload(static_cast<int>(state.range(0)));
    Bytes bytes(static_cast<size_t>(source->getLength()));
    source->readBytes(bytes.data(), source->getLength());
    source->release();
    Bytes copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        // Tells the compiler that memory may be read here, so that the copy is not dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    if (copy != bytes) {
        state.SkipWithError("copy differs");
        return;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_MemcpyPayload)->Arg(1000);

// Answers every request frame on the connection with a small reply, until the peer closes.
void echoServer(int fd)
{
    uint8_t header[8];
    Bytes payload;
    while (readAll(fd, header, sizeof header)) {
        // The length word covers the second header word as well, so the payload is 4 shorter: the
        // frame BM_RawPingPong sends says 20 and carries 16 bytes.
        const int32_t length = get32(header) - 4;
        if (length < 0 || length > (1 << 20)) return;
        payload.resize(static_cast<size_t>(length));
        if (!readAll(fd, payload.data(), payload.size())) return;
        Bytes reply;
        // The reply is 20 bytes: its length word of 16, the request's second header word sent back
        // unchanged, two zeros and the payload's first int32, or -1 if the payload is too short
        // for one.
        put32(reply, 16);
        put32(reply, get32(header + 4));
        put32(reply, 0);
        put32(reply, 0);
        put32(reply, length >= 4 ? get32(payload.data()) : -1);
        if (!writeAll(fd, reply.data(), reply.size())) return;
    }
}

void reportLatencies(benchmark::State& state, std::vector<double>& micros)
{
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    // With an even count this is the upper of the two middle values. For 200 samples the median is
    // at index 100 and p99 at index 198; a single sample serves as both.
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

// A small request's round trip: queued on the main thread, written by the send thread,
// answered, matched by the receive thread and taken from the event queue.
void BM_SocketRoundTrip(benchmark::State& state)
{
    Listener listener;
    Connected link(listener);
    if (!link.ok) {
        state.SkipWithError("no connection");
        return;
    }
    std::thread server(echoServer, link.serverFd);
    std::vector<double> micros;
    bool answered = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto* request = new Request();
        // The creator's reference goes at the release after send; this second one lasts until the
        // reply has been compared with the request, so the pointer stays valid whatever the socket
        // does with its own.
        request->retain();
        link.socket->send(request, false);
        request->release();
        // Progress events come first; the reply's arrival ends the trip.
        MISocketEvent* event = nullptr;
        const auto deadline = start + std::chrono::seconds(5);
        while (Clock::now() < deadline) {
            event = link.socket->popEvent();
            if (event != nullptr && event->getType() == MISocketEvent::kProtocolArrived) break;
            if (event != nullptr) event->release();
            // Without the reset, a deadline that ends the loop would leave a pointer to an event
            // already released.
            event = nullptr;
            std::this_thread::yield();
        }
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        // The same object has to come back, now with a reply in it. The 12 bytes are the 20 of
        // echoServer's reply less its 8-byte header.
        answered = event != nullptr && event->getObject() == request && request->getReceiveBuffer() != nullptr &&
                   request->getReceiveBuffer()->getLength() == 12;
        if (event != nullptr) event->release();
        request->release();
        if (!answered) break;
    }
    ::shutdown(link.serverFd, SHUT_RDWR);
    // The shutdown above makes the server's blocked read return 0, so that the thread ends;
    // without it the join would wait on a connection still open.
    server.join();
    if (!answered) {
        state.SkipWithError("no reply");
        return;
    }
    reportLatencies(state, micros);
}
BENCHMARK(BM_SocketRoundTrip)->UseRealTime();

// Baseline: the same frames as a blocking ping-pong on a plain connection.
void BM_RawPingPong(benchmark::State& state)
{
    Listener listener;
    const int client = listener.connectRaw();
    const int serverFd = listener.accept();
    std::thread server(echoServer, serverFd);
    Bytes frame;
    put32(frame, 4 + 4 + 4 + 4 + 4);
    put32(frame, 0);
    put32(frame, kRequestCode);
    put32(frame, 7);
    put32(frame, 4);
    frame.insert(frame.end(), {'p', 'i', 'n', 'g'});
    uint8_t reply[20];
    std::vector<double> micros;
    bool answered = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        answered = writeAll(client, frame.data(), frame.size()) && readAll(client, reply, sizeof reply);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (!answered || get32(reply + 16) != kRequestCode) {
            answered = false;
            break;
        }
    }
    ::close(client);
    // Closing the client ends echoServer's read loop. The server's descriptor is closed only after
    // the join, when no thread uses it any more.
    server.join();
    ::close(serverFd);
    if (!answered) {
        state.SkipWithError("no reply");
        return;
    }
    reportLatencies(state, micros);
}
BENCHMARK(BM_RawPingPong)->UseRealTime();

}  // namespace
