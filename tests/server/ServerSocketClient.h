#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "support/Patience.h"
#include "wire/LoopbackSocket.h"
#include "wire/WireFrames.h"

// A bare connection to the local server: frames requests, reads back whole frames. Replies and
// pushes come apart by their first word (0 for a reply).
class ServerSocketClient
{
public:
    // How long a wait for what must come lasts.
    static constexpr int kPatienceMs = static_cast<int>(std::chrono::milliseconds(kPatience).count());

    // Without waiting, the connection is only begun: handshakeDone() tells when it is made.
    explicit ServerSocketClient(int port, bool wait = true)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (wait ? 0 : SOCK_NONBLOCK), 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
            (wait || errno != EINPROGRESS)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~ServerSocketClient()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    ServerSocketClient(const ServerSocketClient&) = delete;
    ServerSocketClient& operator=(const ServerSocketClient&) = delete;

    bool connected() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // Whether a connection begun without waiting was made within the time; it blocks from then
    // on, as one made waiting does.
    bool handshakeDone(int timeoutMs)
    {
        pollfd p{m_fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        if (m_fd < 0 || ::poll(&p, 1, timeoutMs) <= 0 ||
            ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return false;
        return ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK) == 0;
    }

    // Whether the server's side has taken every byte sent, within the time: on a busy machine a
    // loopback send can return before its bytes reach the other socket, and a test that lets the
    // loop go on must know what it will find there.
    bool taken(int timeoutMs = kPatienceMs) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            int unacknowledged = 0;
            if (m_fd < 0 || ::ioctl(m_fd, SIOCOUTQ, &unacknowledged) != 0) return false;
            if (unacknowledged == 0) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    bool send(const WireBytes& payload)
    {
        const WireBytes bytes = frameBytes(++m_serial, payload);
        return m_fd >= 0 && LoopbackSocket::writeAll(m_fd, bytes.data(), bytes.size());
    }

    // The next frame's payload; nothing when the server closed or sent nothing in time.
    std::optional<WireBytes> next(int timeoutMs = kPatienceMs)
    {
        for (;;) {
            std::vector<WireFrame> frames = takeFrames(m_inbox, 0);
            for (WireFrame& frame : frames) m_frames.push_back(std::move(frame.payload));
            if (!m_frames.empty()) {
                WireBytes payload = std::move(m_frames.front());
                m_frames.erase(m_frames.begin());
                return payload;
            }
            pollfd p{m_fd, POLLIN, 0};
            if (m_fd < 0 || ::poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
            uint8_t chunk[16384];
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n <= 0) return std::nullopt;
            m_inbox.insert(m_inbox.end(), chunk, chunk + n);
        }
    }

    // Sends the request and returns its reply; pushes met on the way are kept in pushes().
    std::optional<WireBytes> exchange(const WireBytes& payload)
    {
        if (!send(payload)) return std::nullopt;
        return reply();
    }

    // The next reply; pushes met on the way are kept in pushes().
    std::optional<WireBytes> reply()
    {
        for (;;) {
            std::optional<WireBytes> frame = next();
            if (!frame || frame->size() < 4 || readBigEndian32(frame->data()) == 0) return frame;
            m_pushes.push_back(std::move(*frame));
        }
    }

    std::vector<WireBytes>& pushes() { return m_pushes; }

    // Reads until the server closes the connection; false when it is still open after the wait.
    bool closedByServer(int timeoutMs = kPatienceMs)
    {
        for (;;) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) return false;
            uint8_t chunk[65536];
            if (::recv(m_fd, chunk, sizeof chunk, 0) <= 0) return true;
        }
    }

private:
    int m_fd = -1;
    int32_t m_serial = 0;
    WireBytes m_inbox;
    std::vector<WireBytes> m_frames;
    std::vector<WireBytes> m_pushes;
};
