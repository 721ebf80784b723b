#include "loop/ServerLoop.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>

#include "wire/LoopbackSocket.h"

namespace {

// A frame announcing more than any request needs is not waited for.
bool announcesTooMuch(const WireBytes& inbox)
{
    return inbox.size() >= 4 && readBigEndian32(inbox.data()) > ServerLoop::kMaxFrameLength;
}

}  // namespace

int ServerLoop::listen(int port, int* boundPort)
{
    return LoopbackSocket::listen(port, SOMAXCONN, 0, boundPort);
}

ServerLoop::ServerLoop(GameService& service, std::vector<int> listenFds, Limits limits)
    : m_service(service),
      m_listenFds(std::move(listenFds)),
      m_limits(std::move(limits)),
      m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (!m_limits.clock) {
        m_limits.clock = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
    // Every pending connection is accepted on a wake-up; the last accept must not block.
    for (int fd : m_listenFds) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

ServerLoop::ServerLoop(GameService& service, std::vector<int> listenFds)
    : ServerLoop(service, std::move(listenFds), Limits{})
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
    constexpr int64_t kLongestWait = 60000;
    std::vector<pollfd> fds;
    while (!m_stop) {
        fds.clear();
        fds.push_back({m_wakeFd, POLLIN, 0});
        for (int fd : m_listenFds) fds.push_back({fd, POLLIN, 0});
        bool waiting = false;
        for (const Connection& connection : m_connections) {
            const short events = connection.outbox.empty() ? POLLIN : static_cast<short>(POLLIN | POLLOUT);
            fds.push_back({connection.fd, events, 0});
            waiting = waiting || holdsWholeFrame(connection.inbox);
        }
        // A request already read is answered without waiting.
        int64_t timeout = waiting ? 0 : msUntilDeadline(kLongestWait);
        const int64_t due = m_service.msUntilNextDue();
        if (due >= 0) timeout = std::min(timeout, due);
        if (::poll(fds.data(), fds.size(), static_cast<int>(timeout)) < 0) {
            if (errno == EINTR) continue;
            std::perror("brennmar_server: poll");
            return;
        }
        m_now = m_limits.clock();
        size_t next = 1;
        for (int fd : m_listenFds) {
            if (fds[next++].revents != 0) acceptPending(fd);
        }
        // Connections accepted just now were not polled; they follow the polled ones.
        for (size_t i = 0; next + i < fds.size(); ++i) {
            const short revents = fds[next + i].revents;
            Connection& connection = m_connections[i];
            if ((revents & POLLOUT) != 0) flush(connection);
            if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !receive(connection)) connection.broken = true;
        }
        answerPass();
        closeEnded();
    }
}

int64_t ServerLoop::msUntilDeadline(int64_t cap) const
{
    const int64_t now = m_limits.clock();
    int64_t wait = cap;
    for (const Connection& connection : m_connections) {
        wait = std::min(wait, connection.lastTraffic + m_limits.idleMs - now);
        if (connection.partialSince) wait = std::min(wait, *connection.partialSince + m_limits.partialFrameMs - now);
    }
    return std::max<int64_t>(wait, 0);
}

bool ServerLoop::expired(const Connection& connection) const
{
    return m_now - connection.lastTraffic >= m_limits.idleMs ||
           (connection.partialSince && m_now - *connection.partialSince >= m_limits.partialFrameMs);
}

void ServerLoop::closeEnded()
{
    std::erase_if(m_connections, [this](const Connection& connection) {
        if (!connection.broken && !expired(connection)) return false;
        ::close(connection.fd);
        return true;
    });
}

void ServerLoop::answerPass()
{
    // Replies wait for their pass's commit, and a register's password hash is slow: a pass that
    // has run this long is committed and answered, and the rest of the turn is a new one.
    constexpr auto kLongestPass = std::chrono::milliseconds(20);
    std::vector<HeldReply> held;
    auto started = std::chrono::steady_clock::now();
    m_service.beginPass();
    for (size_t i = 0; i < m_connections.size(); ++i) {
        answerOne(i, held);
        if (std::chrono::steady_clock::now() - started < kLongestPass) continue;
        commitAndSend(held, false);
        held.clear();
        started = std::chrono::steady_clock::now();
        m_service.beginPass();
    }
    commitAndSend(held, true);
}

void ServerLoop::commitAndSend(std::vector<HeldReply>& held, bool withDuePushes)
{
    std::vector<std::pair<size_t, WireBytes>> due;
    if (withDuePushes) due = m_service.takeDuePushes();
    std::vector<std::pair<int32_t, WireBytes>> chat = m_service.takeChatPushes();
    if (!m_service.endPass()) {
        // Nothing of the pass was kept: its requests failed, and what they pushed never happened.
        for (HeldReply& reply : held) {
            m_connections[reply.connection].session.player = reply.playerBefore;
            if (!reply.payload.empty()) reply.payload = GameService::failedReply();
        }
        due.clear();
        chat.clear();
    }
    for (const HeldReply& reply : held) {
        const WireBytes bytes = frameBytes(reply.serial, reply.payload);
        // What was asked and how much came back, never the contents: the road tests count these.
        std::printf("request %d: %zu bytes answered\n", reply.code, bytes.size());
        Connection& connection = m_connections[reply.connection];
        send(connection, bytes);
        // Answered, then ended: the frame after it announces more than any request needs.
        if (announcesTooMuch(connection.inbox)) connection.broken = true;
    }
    deliverPushes(due, chat);
    std::fflush(stdout);
}

void ServerLoop::deliverPushes(const std::vector<std::pair<size_t, WireBytes>>& due,
                               const std::vector<std::pair<int32_t, WireBytes>>& chat)
{
    for (const auto& [player, payload] : due) {
        const WireBytes bytes = frameBytes(0, payload);
        for (Connection& connection : m_connections) {
            if (connection.session.player != player) continue;
            std::printf("push %d: %zu bytes\n", readBigEndian32(payload.data() + 4), bytes.size());
            send(connection, bytes);
        }
    }
    for (const auto& [channel, payload] : chat) {
        const WireBytes bytes = frameBytes(0, payload);
        for (Connection& connection : m_connections) {
            if (connection.session.player.has_value() &&
                (m_service.player(*connection.session.player).chatChannel == channel ||
                 (channel < 0 && m_service.player(*connection.session.player).allianceId == -static_cast<int64_t>(channel))))
                send(connection, bytes);
        }
    }
}

void ServerLoop::acceptPending(int listenFd)
{
    for (;;) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        if (m_connections.size() >= m_limits.maxConnections) {
            ::close(fd);
            continue;
        }
        Connection connection;
        connection.fd = fd;
        connection.lastTraffic = m_now;
        m_connections.push_back(std::move(connection));
    }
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
    if (sent > 0) connection.lastTraffic = m_now;
    connection.outbox.erase(connection.outbox.begin(), connection.outbox.begin() + static_cast<std::ptrdiff_t>(sent));
}

bool ServerLoop::receive(Connection& connection)
{
    // Nothing more is taken in until the waiting request is answered: the inbox stays small and
    // a connection that floods requests gets no more turns than the others.
    if (holdsWholeFrame(connection.inbox)) return true;
    uint8_t chunk[64 * 1024];
    const ssize_t n = ::recv(connection.fd, chunk, sizeof chunk, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    if (n <= 0) return false;
    connection.inbox.insert(connection.inbox.end(), chunk, chunk + n);
    connection.lastTraffic = m_now;
    notePartialFrame(connection);
    return !announcesTooMuch(connection.inbox);
}

void ServerLoop::answerOne(size_t index, std::vector<HeldReply>& held)
{
    Connection& connection = m_connections[index];
    if (connection.broken) return;
    const std::optional<WireFrame> frame = takeFrame(connection.inbox, 0);
    if (!frame) return;
    notePartialFrame(connection);
    const std::optional<size_t> playerBefore = connection.session.player;
    WireBytes payload = m_service.answer(frame->payload, connection.session);
    held.push_back({index, frame->code, frame->serial, std::move(payload), playerBefore});
}

void ServerLoop::notePartialFrame(Connection& connection) const
{
    if (connection.inbox.empty() || holdsWholeFrame(connection.inbox)) {
        connection.partialSince.reset();
    } else if (!connection.partialSince) {
        connection.partialSince = m_now;
    }
}
