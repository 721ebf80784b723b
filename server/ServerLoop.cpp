#include "ServerLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "wire/LoopbackSocket.h"

ServerLoop::ServerLoop(GameService& service, std::vector<int> listenFds)
    : m_service(service),
      m_listenFds(std::move(listenFds)),
      m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

ServerLoop::~ServerLoop()
{
    for (Connection& connection : m_connections) ::close(connection.fd);
    if (m_wakeFd >= 0) ::close(m_wakeFd);
}

void ServerLoop::stop()
{
    m_stop = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

void ServerLoop::run()
{
    while (!m_stop) {
        std::vector<pollfd> fds;
        fds.push_back({m_wakeFd, POLLIN, 0});
        for (int fd : m_listenFds) fds.push_back({fd, POLLIN, 0});
        for (const Connection& connection : m_connections) fds.push_back({connection.fd, POLLIN, 0});
        const int64_t due = m_service.msUntilNextDue();
        const int timeout = due < 0 ? -1 : static_cast<int>(std::min<int64_t>(due, 60000));
        if (::poll(fds.data(), fds.size(), timeout) < 0) {
            if (errno == EINTR) continue;
            std::perror("brennmar_server: poll");
            return;
        }
        size_t next = 1;
        for (int fd : m_listenFds) {
            if (fds[next++].revents != 0) accept(fd);
        }
        // Connections accepted just now were not polled; they follow the polled ones.
        std::vector<Connection> kept;
        for (size_t i = 0; i < m_connections.size(); ++i) {
            const bool polled = next + i < fds.size();
            if (polled && fds[next + i].revents != 0 && !serve(m_connections[i])) {
                ::close(m_connections[i].fd);
                continue;
            }
            kept.push_back(std::move(m_connections[i]));
        }
        m_connections = std::move(kept);
        deliverDuePushes();
    }
}

void ServerLoop::deliverDuePushes()
{
    for (const auto& [player, payload] : m_service.takeDuePushes()) {
        const WireBytes bytes = frameBytes(0, payload);
        for (Connection& connection : m_connections) {
            if (connection.session.player != player) continue;
            std::printf("push %d: %zu bytes\n", readBigEndian32(payload.data() + 4), bytes.size());
            std::fflush(stdout);
            // A connection that cannot take it is ended on its next read.
            if (!LoopbackSocket::writeAll(connection.fd, bytes.data(), bytes.size()))
                ::shutdown(connection.fd, SHUT_RDWR);
        }
    }
}

void ServerLoop::accept(int listenFd)
{
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) m_connections.push_back({fd, {}, {}});
}

bool ServerLoop::serve(Connection& connection)
{
    uint8_t chunk[64 * 1024];
    const ssize_t n = ::recv(connection.fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    if (n <= 0) return false;
    connection.inbox.insert(connection.inbox.end(), chunk, chunk + n);
    if (connection.inbox.size() >= 4 && readBigEndian32(connection.inbox.data()) > kMaxFrameLength)
        return false;
    for (const WireFrame& frame : takeFrames(connection.inbox, 0)) {
        const WireBytes bytes = frameBytes(frame.serial, m_service.answer(frame.payload, connection.session));
        std::printf("request %d: %zu bytes answered\n", frame.code, bytes.size());
        std::fflush(stdout);
        if (!LoopbackSocket::writeAll(connection.fd, bytes.data(), bytes.size())) return false;
    }
    return connection.inbox.size() < 8 || readBigEndian32(connection.inbox.data()) <= kMaxFrameLength;
}
