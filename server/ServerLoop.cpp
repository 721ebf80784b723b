/*
 * Runs a poll loop that carries requests from sockets to the game service and takes answers and
 * pushes back. Received bytes gather in a connection's inbox, frames taken from it go through
 * GameService::answer(), and the result leaves by send(), the outbox and flush(). A failure only
 * sets the connection's broken flag. run() closes and drops such connections at the end of the
 * turn, so the vector keeps its positions while poll results are matched to it by index.
 */
#include "ServerLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>

ServerLoop::ServerLoop(GameService& service, std::vector<int> listenFds)
    : m_service(service),
      m_listenFds(std::move(listenFds)),
      m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

ServerLoop::~ServerLoop()
{
    // Closes what the loop opened itself; the listening sockets it was given stay open.
    for (Connection& connection : m_connections) ::close(connection.fd);
    if (m_wakeFd >= 0) ::close(m_wakeFd);
}

void ServerLoop::stop()
{
    // The flag is set before the write, so the loop finds it once the wake descriptor ends its
    // poll. Without the write, a poll with no order pending could sleep on.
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
        for (const Connection& connection : m_connections) {
            // POLLOUT is asked for only while bytes wait: an idle socket is normally writable and
            // would make poll return at once, turn after turn.
            const short events = connection.outbox.empty() ? POLLIN : static_cast<short>(POLLIN | POLLOUT);
            fds.push_back({connection.fd, events, 0});
        }
        const int64_t due = m_service.msUntilNextDue();
        // Without orders the wait is endless (-1). Otherwise 2500 ms waits 2500, and 90000 is cut
        // to 60000, after which the next turn computes the rest.
        const int timeout = due < 0 ? -1 : static_cast<int>(std::min<int64_t>(due, 60000));
        if (::poll(fds.data(), fds.size(), timeout) < 0) {
            if (errno == EINTR) continue;
            std::perror("brennmar_server: poll");
            return;
        }
        // Entry 0 is the wake descriptor, so the listening sockets start at 1 and the connections
        // follow them.
        size_t next = 1;
        for (int fd : m_listenFds) {
            if (fds[next++].revents != 0) accept(fd);
        }
        // Connections accepted just now were not polled; they follow the polled ones.
        for (size_t i = 0; i < m_connections.size(); ++i) {
            const bool polled = next + i < fds.size();
            if (!polled) continue;
            const short revents = fds[next + i].revents;
            Connection& connection = m_connections[i];
            if ((revents & POLLOUT) != 0) flush(connection);
            if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !serve(connection)) connection.broken = true;
        }
        // Comes before the clean-up, so broken connections are still in the list here; send()
        // skips them.
        deliverPushes();
        std::vector<Connection> kept;
        kept.reserve(m_connections.size());
        for (Connection& connection : m_connections) {
            if (connection.broken) {
                ::close(connection.fd);
                continue;
            }
            kept.push_back(std::move(connection));
        }
        m_connections = std::move(kept);
    }
}

void ServerLoop::deliverPushes()
{
    for (const auto& [player, payload] : m_service.takeDuePushes()) {
        const WireBytes bytes = frameBytes(0, payload);
        for (Connection& connection : m_connections) {
            // A connection without a logged-in player holds no value, which compares unequal to
            // every index.
            if (connection.session.player != player) continue;
            std::printf("push %d: %zu bytes\n", readBigEndian32(payload.data() + 4), bytes.size());
            std::fflush(stdout);
            send(connection, bytes);
        }
    }
    for (const auto& [channel, payload] : m_service.takeChatPushes()) {
        const WireBytes bytes = frameBytes(0, payload);
        for (Connection& connection : m_connections) {
            // Matches the player's chatChannel or, for a negative channel, the alliance of the
            // opposite sign: channel -7 reaches allianceId 7.
            if (connection.session.player.has_value() &&
                (m_service.player(*connection.session.player).chatChannel == channel ||
                 (channel < 0 && m_service.player(*connection.session.player).allianceId == -static_cast<int64_t>(channel))))
                send(connection, bytes);
        }
    }
}

void ServerLoop::accept(int listenFd)
{
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) m_connections.push_back({fd, {}, {}, {}, false});
}

void ServerLoop::send(Connection& connection, const WireBytes& bytes)
{
    if (connection.broken) return;
    connection.outbox.insert(connection.outbox.end(), bytes.begin(), bytes.end());
    flush(connection);
    if (connection.outbox.size() > kMaxOutbox) connection.broken = true;
}

void ServerLoop::flush(Connection& connection)
{
    size_t sent = 0;
    while (sent < connection.outbox.size()) {
        // With MSG_NOSIGNAL a closed peer gives an error return instead of SIGPIPE, which by
        // default ends the process.
        const ssize_t n =
            ::send(connection.fd, connection.outbox.data() + sent, connection.outbox.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        connection.broken = true;
        break;
    }
    // Drops just the sent part: of 1000 bytes with 600 taken, 400 stay for the next POLLOUT.
    connection.outbox.erase(connection.outbox.begin(), connection.outbox.begin() + static_cast<std::ptrdiff_t>(sent));
}

bool ServerLoop::serve(Connection& connection)
{
    uint8_t chunk[64 * 1024];
    const ssize_t n = ::recv(connection.fd, chunk, sizeof chunk, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    // Zero means the peer closed its side; it ends the connection like an error.
    if (n <= 0) return false;
    connection.inbox.insert(connection.inbox.end(), chunk, chunk + n);
    for (const WireFrame& frame : takeFrames(connection.inbox, 0)) {
        const WireBytes bytes = frameBytes(frame.serial, m_service.answer(frame.payload, connection.session));
        // What was asked and how much came back, never the contents: the road tests count these.
        std::printf("request %d: %zu bytes answered\n", frame.code, bytes.size());
        std::fflush(stdout);
        send(connection, bytes);
        if (connection.broken) return false;
    }
    // A frame announcing more than any request needs is not waited for.
    return connection.inbox.size() < 4 || readBigEndian32(connection.inbox.data()) <= kMaxFrameLength;
}
