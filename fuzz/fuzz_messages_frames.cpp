#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MIProtocolKeepAlive.h"
#include "framework/net/MIProtocolResponse.h"
#include "framework/net/MISocket.h"
#include "framework/net/MISocketEvent.h"
#include "protocol/push/BrennmarNotifyProtocolHeaderDecoder.h"

// The bytes a game server sends, read by the real socket from a loopback connection as they
// arrive, in pieces of varying size: frame headers, payloads of any claimed length, replies to
// the requests waiting for them, pushes through the game's push table and empty frames. Every
// protocol that arrives is then decoded as the main layer's pump does it.
//
// Input: one byte of set-up (bits 0-1: requests waiting, bit 2: the first is a keep-alive; bits
// 3-7: the size of each write, 0 for all at once), then the server's bytes.
namespace {

constexpr auto kDeadline = std::chrono::seconds(10);

int s_listenFd = -1;
int s_port = 0;
BrennmarNotifyProtocolHeaderDecoder* s_decoder = nullptr;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_messages_frames: %s (errno %d)\n", what, errno);
    std::abort();
}

void endServer()
{
    if (s_listenFd != -1) ::close(s_listenFd);
    s_listenFd = -1;
    if (s_decoder != nullptr) s_decoder->release();
    s_decoder = nullptr;
}

// libFuzzer's timer signal interrupts waits, so they go on until the deadline.
bool waitFor(int fd, short events)
{
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
        if (ready < 0 && errno == EINTR) continue;
        return ready == 1;
    }
}

bool readAll(int fd, uint8_t* to, size_t count)
{
    while (count > 0) {
        if (!waitFor(fd, POLLIN)) return false;
        const ssize_t n = ::recv(fd, to, count, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        to += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

// Reads one request frame, so the request is known to wait for its reply before any arrives.
void readRequestFrame(int fd)
{
    uint8_t header[8];
    if (!readAll(fd, header, sizeof header)) fail("request frame not written");
    const uint32_t length = uint32_t{header[0]} << 24 | uint32_t{header[1]} << 16 | uint32_t{header[2]} << 8 | header[3];
    if (length < 4 || length > 4096) fail("request frame of a strange length");
    std::vector<uint8_t> payload(length - 4);
    if (!readAll(fd, payload.data(), payload.size())) fail("request payload not written");
}

// Writes what it can; the client may already have hung up on a frame over its limit.
void writeInPieces(int fd, const uint8_t* data, size_t size, size_t piece)
{
    while (size > 0) {
        const size_t n = piece == 0 ? size : std::min(piece, size);
        if (!waitFor(fd, POLLOUT)) return;
        const ssize_t written = ::send(fd, data, n, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        size -= static_cast<size_t>(written);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    s_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (s_listenFd < 0 || ::bind(s_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(s_listenFd, 4) != 0 || ::getsockname(s_listenFd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        fail("no loopback server");
    s_port = ntohs(address.sin_port);
    s_decoder = new BrennmarNotifyProtocolHeaderDecoder();
    std::atexit(endServer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const uint8_t setup = data[0];
    const int requests = setup & 3;
    const bool keepAliveFirst = (setup & 4) != 0;
    const size_t piece = setup >> 3;

    auto* socket = new MISocket(s_decoder);
    socket->connect("127.0.0.1", s_port, false);
    if (!waitFor(s_listenFd, POLLIN)) fail("no connection");
    int connection = -1;
    do {
        connection = ::accept4(s_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    } while (connection < 0 && errno == EINTR);
    if (connection < 0) fail("accept failed");
    // Small pieces go out at once rather than waiting for the peer's acknowledgement.
    const int noDelay = 1;
    ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);

    for (int i = 0; i < requests; ++i) {
        MIProtocol* request = nullptr;
        if (i == 0 && keepAliveFirst) {
            request = new MIProtocolKeepAlive();
        } else {
            request = new MIProtocolResponse();
            request->setCode(40008);
        }
        socket->send(request, false);
        request->release();
    }
    for (int i = 0; i < requests; ++i) readRequestFrame(connection);

    writeInPieces(connection, data + 1, size - 1, piece);
    ::shutdown(connection, SHUT_WR);
    // The client ends its connection once it reads the end of the stream.
    if (!MISocket::waitForThreads(kDeadline)) fail("socket threads did not end with the stream");
    ::close(connection);

    while (MISocketEvent* event = socket->popEvent()) {
        if (event->getType() == MISocketEvent::kProtocolArrived)
            if (auto* protocol = static_cast<MIProtocol*>(event->getObject())) protocol->decode();
        event->release();
    }
    socket->close();
    socket->release();
    fuzz::endFrame();
    return 0;
}
