/*
 * Serves all connections from one epoll loop. Bytes read go into a connection's inbox, and a whole
 * frame there puts the connection in m_ready. answerPass takes one request from each ready
 * connection and holds the replies until the service has ended the pass; only then do replies and
 * pushes reach the outboxes and the sockets. A connection that fails is merely marked broken, and
 * closeEnded frees it at the end of the turn, so the pointers kept in the queues stay valid until
 * then. Slow readers are first paused, then broken off.
 */
#include "loop/ServerLoop.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <memory>
#include <utility>

#include "wire/LoopbackSocket.h"

namespace {

// A frame announcing more than any request needs is not waited for.
bool announcesTooMuch(const WireBytes& inbox)
{
    // The length is in the first four bytes; with fewer of them nothing is announced yet.
    return inbox.size() >= 4 && readBigEndian32(inbox.data()) > ServerLoop::kMaxFrameLength;
}

}  // namespace

int ServerLoop::listen(int port, int* boundPort)
{
    return LoopbackSocket::listen(port, SOMAXCONN, 0, boundPort);
}

// Puts the listeners and the wake descriptor in the wait set. The listeners stay with the caller:
// the destructor closes the connections and the loop's own two descriptors, but not them.
ServerLoop::ServerLoop(GameService& service, std::vector<int> listenFds, Limits limits)
    : m_service(service),
      m_listenFds(std::move(listenFds)),
      m_limits(std::move(limits)),
      m_epollFd(::epoll_create1(EPOLL_CLOEXEC)),
      m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    // A clock given with the limits is kept. The default is steady, so setting the system time
    // neither ends connections nor keeps them.
    if (!m_limits.clock) {
        m_limits.clock = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
    for (int fd : m_listenFds) {
        // Every pending connection is accepted on a wake-up; the last accept must not block.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        ::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &event);
    }
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.fd = m_wakeFd;
    ::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, m_wakeFd, &wake);
    // No connection, no deadline: the first one accepted lowers this.
    m_nextDeadline = std::numeric_limits<int64_t>::max();
}

ServerLoop::ServerLoop(GameService& service, std::vector<int> listenFds)
    : ServerLoop(service, std::move(listenFds), Limits{})
{
}

namespace {

// Accepting is tried again this long after the descriptors ran out, unless a connection closes
// first.
constexpr auto kAcceptPause = std::chrono::milliseconds(250);

}  // namespace

ServerLoop::~ServerLoop()
{
    for (const std::unique_ptr<Connection>& connection : m_connections) ::close(connection->fd);
    if (m_epollFd >= 0) ::close(m_epollFd);
    if (m_wakeFd >= 0) ::close(m_wakeFd);
}

// The flag is set before the write, so that the loop finds it when the wake descriptor ends its
// wait. A turn already under way is finished first, with its answers and its closing.
void ServerLoop::stop()
{
    m_stop = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

void ServerLoop::run()
{
    // In milliseconds: even with nothing due the loop looks around once a minute.
    constexpr int64_t kLongestWait = 60000;
    constexpr int kEventsPerWait = 256;
    epoll_event events[kEventsPerWait];
    while (!m_stop) {
        // A request already read is answered without waiting; only a wait needs the next due
        // order, which takes a look at every player.
        int64_t timeout = 0;
        if (m_ready.empty()) {
            timeout = msUntilDeadline(kLongestWait);
            const int64_t due = m_service.msUntilNextDue();
            // A negative value means that no order is due, and leaves the timeout as it is.
            if (due >= 0) timeout = std::min(timeout, due);
            if (m_acceptResume) {
                // Rounded up: with 0.4 ms left the wait is 1 ms. Rounded down it would be 0, and
                // the loop would spin until the moment came.
                const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                    *m_acceptResume - std::chrono::steady_clock::now());
                timeout = std::clamp<int64_t>(left.count(), 0, timeout);
            }
        }
        const int count = ::epoll_wait(m_epollFd, events, kEventsPerWait, static_cast<int>(timeout));
        if (count < 0) {
            // A signal only interrupted the wait; going round again also looks at m_stop.
            if (errno == EINTR) continue;
            std::perror("brennmar_server: epoll_wait");
            return;
        }
        // Read once per wake-up, so that all that happens in one turn bears the same time.
        m_now = m_limits.clock();
        for (int i = 0; i < count; ++i) {
            const int fd = events[i].data.fd;
            if (fd == m_wakeFd) {
                // Reading sets the counter back to zero; otherwise the descriptor would stay
                // readable and end each following wait at once.
                uint64_t wakes = 0;
                [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &wakes, sizeof wakes);
                continue;
            }
            if (std::find(m_listenFds.begin(), m_listenFds.end(), fd) != m_listenFds.end()) {
                acceptPending(fd);
                continue;
            }
            // A connection's descriptor is closed only after the whole batch of events, in
            // closeEnded, so its number cannot pass to a newcomer while an older event for it
            // still waits here.
            Connection* connection = static_cast<size_t>(fd) < m_byFd.size() ? m_byFd[static_cast<size_t>(fd)] : nullptr;
            if (connection == nullptr || connection->broken) continue;
            // Sending comes first: it may drain the outbox and lift the pause, and then receive
            // can read in the same turn.
            if ((events[i].events & EPOLLOUT) != 0) flush(*connection);
            // Hang-ups and errors go through receive as well, where recv reports the end or the
            // failure.
            if ((events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0 && !receive(*connection)) breakOff(*connection);
        }
        answerPass();
        const size_t closed = closeEnded();
        // A closed connection gave back a descriptor, so accepting need not wait out its pause.
        if (m_acceptResume && (closed > 0 || std::chrono::steady_clock::now() >= *m_acceptResume))
            resumeAccepting();
    }
}

// How long the loop may wait before a connection has to be ended, at most `cap`. With the next
// deadline at 5000 it gives 800 at 4200, and 0 rather than a negative number at 5300. A broken
// connection waiting to be closed also gives 0.
int64_t ServerLoop::msUntilDeadline(int64_t cap) const
{
    if (m_anyBroken) return 0;
    const int64_t now = m_limits.clock();
    return std::clamp<int64_t>(m_nextDeadline - std::min(now, m_nextDeadline), 0, cap);
}

// The moment this connection is ended if nothing more happens. An unfinished frame can only bring
// it forward: with idleMs at 60000 and traffic at 10000 it is 70000, but a frame begun at 12000
// with partialFrameMs at 5000 makes it 17000.
int64_t ServerLoop::deadlineOf(const Connection& connection) const
{
    // Without a player, only a request keeps it: keep-alives and bytes taken do not.
    int64_t deadline =
        connection.session.player
            ? connection.lastTraffic + m_limits.idleMs
            : connection.lastRequest + (connection.asked ? m_limits.idleMs : m_limits.firstRequestMs);
    if (connection.partialSince)
        deadline = std::min(deadline, *connection.partialSince + m_limits.partialFrameMs);
    return deadline;
}

bool ServerLoop::expired(const Connection& connection) const
{
    return m_now >= deadlineOf(connection);
}

// Marks the connection and leaves the closing to closeEnded, because callers may be walking
// m_connections or hold pointers to it. A second call changes nothing, the outbox being empty by
// then.
void ServerLoop::breakOff(Connection& connection)
{
    connection.broken = true;
    m_anyBroken = true;
    // Nothing more is sent to it: its outbox no longer counts.
    m_unsent -= connection.outbox.size();
    // Swapping with an empty one gives the memory back at once, which clear() need not do.
    WireBytes().swap(connection.outbox);
}

// Frees the broken and expired connections and returns how many there were. The walk is skipped
// while none is broken and the next deadline lies ahead. That deadline may be earlier than the
// real one, since traffic moves a connection's own deadline without touching it; the cost is one
// walk that finds nothing.
size_t ServerLoop::closeEnded()
{
    if (!m_anyBroken && m_now < m_nextDeadline) return 0;
    m_anyBroken = false;
    for (const std::unique_ptr<Connection>& connection : m_connections) {
        if (expired(*connection)) connection->broken = true;
    }
    // Their pointers must leave m_ready before the connections are freed. m_queued needs no such
    // sweep: the answerPass before this has emptied it.
    std::erase_if(m_ready, [](const Connection* connection) { return connection->broken; });
    // Worked out afresh from the connections that stay.
    m_nextDeadline = std::numeric_limits<int64_t>::max();
    size_t closed = 0;
    std::erase_if(m_connections, [this, &closed](const std::unique_ptr<Connection>& connection) {
        if (connection->broken) {
            // Only an expired connection can still have bytes here; breakOff has already taken off
            // those of the others.
            m_unsent -= connection->outbox.size();
            m_byFd[static_cast<size_t>(connection->fd)] = nullptr;
            // Closing it takes it out of the wait as well.
            ::close(connection->fd);
            ++closed;
            return true;
        }
        m_nextDeadline = std::min(m_nextDeadline, deadlineOf(*connection));
        return false;
    });
    return closed;
}

// Breaks off the connection without a player whose last request, or arrival if it made none, lies
// furthest back. Connections with a player never give way, so with nothing but those it returns
// false.
bool ServerLoop::giveWayToNewcomer()
{
    Connection* oldest = nullptr;
    for (const std::unique_ptr<Connection>& connection : m_connections) {
        if (connection->broken || connection->session.player) continue;
        if (oldest == nullptr || connection->lastRequest < oldest->lastRequest) oldest = connection.get();
    }
    if (oldest == nullptr) return false;
    breakOff(*oldest);
    return true;
}

// Takes the listeners out of the wait set for a while. Newcomers stay in the kernel's queue
// meanwhile. A second call during the pause neither extends it nor breaks off another connection.
void ServerLoop::pauseAccepting(bool someoneWaits)
{
    if (m_acceptResume) return;
    for (int fd : m_listenFds) ::epoll_ctl(m_epollFd, EPOLL_CTL_DEL, fd, nullptr);
    m_acceptResume = std::chrono::steady_clock::now() + kAcceptPause;
    // The one waiting takes the place of a connection without a player, as it would at the cap.
    if (someoneWaits) giveWayToNewcomer();
}

void ServerLoop::resumeAccepting()
{
    m_acceptResume.reset();
    // Whoever queued during the pause makes a listener readable as soon as it is back in the set,
    // so the next wait reports it.
    for (int fd : m_listenFds) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        ::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &event);
    }
}

// True when a connection's own outbox is too long, or when it has anything unsent while all
// outboxes together exceed half the total. With a total of 64 MB, slow readers get no more answers
// from 32 MB on, well before boundUnsent breaks them off above 64.
bool ServerLoop::owesTooMuch(const Connection& connection) const
{
    return connection.outbox.size() > m_limits.outboxPause ||
           (!connection.outbox.empty() && unsentBytes() > m_limits.unsentTotal / 2);
}

// Lifts the pause once enough has been sent. A request already whole in the inbox is queued here,
// because no further bytes need arrive to announce it. The caller then has watch ask for reading
// again.
void ServerLoop::resumeIfDrained(Connection& connection)
{
    if (!connection.paused || connection.broken || owesTooMuch(connection)) return;
    connection.paused = false;
    if (holdsWholeFrame(connection.inbox) && !connection.ready) {
        connection.ready = true;
        m_ready.push_back(&connection);
    }
}

// Breaks off connections until the unsent bytes fit the total. The first to go is the one whose
// sending has stood still longest, and among equals the one with the larger outbox. Each round
// removes a non-empty outbox, so the loop ends.
void ServerLoop::boundUnsent()
{
    while (unsentBytes() > m_limits.unsentTotal) {
        Connection* stalled = nullptr;
        for (const std::unique_ptr<Connection>& connection : m_connections) {
            if (connection->broken || connection->outbox.empty()) continue;
            if (stalled == nullptr || connection->sendingSince < stalled->sendingSince ||
                (connection->sendingSince == stalled->sendingSince &&
                 connection->outbox.size() > stalled->outbox.size()))
                stalled = connection.get();
        }
        if (stalled == nullptr) return;
        breakOff(*stalled);
    }
}

// Answers one request from each ready connection, as far as the time allows, then commits them
// together. It runs on every turn, even with nothing ready, because due pushes go out through it
// too.
void ServerLoop::answerPass()
{
    const auto longestPass = std::chrono::milliseconds(m_limits.longestPassMs);
    std::vector<HeldReply> held;
    held.reserve(m_ready.size());
    // One request each, the connection answered longest ago first: one that asks now and then is
    // not kept waiting behind those that pipeline requests or ask for large files again and again.
    std::vector<Connection*> turn = std::exchange(m_ready, {});
    // The sort is stable, so connections with equal lastAnswer keep the order in which they became
    // ready. m_ready is empty by now and gathers those with a further request for the next pass.
    std::stable_sort(turn.begin(), turn.end(), [](const Connection* a, const Connection* b) {
        return a->lastAnswer < b->lastAnswer;
    });
    const auto started = std::chrono::steady_clock::now();
    m_service.beginPass();
    for (size_t i = 0; i < turn.size(); ++i) {
        Connection* connection = turn[i];
        // Checked before the frame is taken, so the request stays in the inbox and is answered
        // after the pause.
        if (!connection->broken && owesTooMuch(*connection)) {
            // Its requests wait, most of them in the kernel, until it takes what it was sent.
            connection->ready = false;
            connection->paused = true;
            watch(*connection);
            continue;
        }
        answerOne(*connection, held);
        // The time is looked at after an answer, so even a pass whose first request takes too long
        // gets one done.
        if (std::chrono::steady_clock::now() - started < longestPass) continue;
        // The rest of the turn waits for the next pass, with the requests that came meanwhile: a
        // long turn would keep a newcomer's request waiting for all of it.
        m_ready.insert(m_ready.begin(), turn.begin() + static_cast<std::ptrdiff_t>(i) + 1, turn.end());
        // Those put back still have their ready flag set, so nothing queues them a second time.
        break;
    }
    commitAndSend(held, true);
}

// Ends the service's pass and sends what came of it. Replies wait in `held` until here, so that no
// client is told of a change that was not kept.
void ServerLoop::commitAndSend(std::vector<HeldReply>& held, bool withDuePushes)
{
    std::vector<std::pair<size_t, WireBytes>> due;
    if (withDuePushes) due = m_service.takeDuePushes();
    // Both kinds of pushes are taken before the pass ends, so that a failed one can drop them
    // along with its replies.
    std::vector<std::pair<int32_t, WireBytes>> chat = m_service.takeChatPushes();
    if (!m_service.endPass()) {
        // Nothing of the pass was kept: its requests failed, and what they pushed never happened.
        for (HeldReply& reply : held) {
            // A login made in the failed pass is undone as well. Each connection has at most one
            // reply here, so the order does not matter.
            reply.connection->session.player = reply.playerBefore;
            if (!reply.payload.empty()) reply.payload = GameService::failedReply();
        }
        due.clear();
        chat.clear();
    }
    for (const HeldReply& reply : held) {
        const WireBytes bytes = frameBytes(reply.serial, reply.payload);
        // What was asked and how much came back, never the contents: the road tests count these.
        // A refusal names its error too, so that a run's log shows which requests a screen met refused.
        const WireBytes& payload = reply.payload;
        // The words at offsets 4 and 8 are read, which takes 12 bytes; a shorter payload is logged
        // as a plain answer.
        if (payload.size() >= 12 && readBigEndian32(payload.data() + 4) != 0) {
            std::printf("request %d: %zu bytes answered, refused with error %d\n", reply.code, bytes.size(),
                        readBigEndian32(payload.data() + 8));
        } else {
            std::printf("request %d: %zu bytes answered\n", reply.code, bytes.size());
        }
        Connection& connection = *reply.connection;
        send(connection, bytes);
        // Answered, then ended: the frame after it announces more than any request needs.
        if (announcesTooMuch(connection.inbox)) breakOff(connection);
    }
    // Pushes are queued behind the replies, so a client reads its own answer before the news of
    // the same pass.
    deliverPushes(due, chat);
    flushQueued();
    // Comes after the flush, so that only bytes the kernel would not take count against the total.
    boundUnsent();
    std::fflush(stdout);
}

// Queues due pushes for every connection of their player, and chat for every connection whose
// player listens to the channel. Pushes carry serial 0, as they answer no request.
void ServerLoop::deliverPushes(const std::vector<std::pair<size_t, WireBytes>>& due,
                               const std::vector<std::pair<int32_t, WireBytes>>& chat)
{
    for (const auto& [player, payload] : due) {
        const WireBytes bytes = frameBytes(0, payload);
        for (const std::unique_ptr<Connection>& connection : m_connections) {
            if (connection->session.player != player) continue;
            std::printf("push %d: %zu bytes\n", readBigEndian32(payload.data() + 4), bytes.size());
            send(*connection, bytes);
        }
    }
    for (const auto& [channel, payload] : chat) {
        const WireBytes bytes = frameBytes(0, payload);
        for (const std::unique_ptr<Connection>& connection : m_connections) {
            // A negative channel also stands for an alliance: -17 reaches the players whose
            // allianceId is 17, whatever channel they have chosen. The widening to 64 bits comes
            // before the minus, so even the lowest int32 can be negated.
            const std::optional<size_t> player = connection->session.player;
            if (player.has_value() &&
                (m_service.player(*player).chatChannel == channel ||
                 (channel < 0 && m_service.player(*player).allianceId == -static_cast<int64_t>(channel))))
                send(*connection, bytes);
        }
    }
}

// Accepts until the listener has no one left. At the cap a newcomer takes the place of a
// connection without a player, or is closed at once if there is none.
void ServerLoop::acceptPending(int listenFd)
{
    for (bool first = true;; first = false) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            // The newcomer went away before it was accepted; others may be queued behind it.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            // Level-triggered, the listener would wake the loop at once, again and again, until a
            // descriptor frees. Out of descriptors, accept fails before it looks at the queue:
            // only the first of a wake-up, which the listener's readiness caused, shows that
            // someone waits.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                pauseAccepting(first);
            return;
        }
        // Broken connections are not counted although their descriptors are still open until
        // closeEnded. Otherwise the place just freed for a newcomer would look taken.
        const auto open = static_cast<size_t>(
            std::count_if(m_connections.begin(), m_connections.end(),
                          [](const std::unique_ptr<Connection>& connection) { return !connection->broken; }));
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        if ((open >= m_limits.maxConnections && !giveWayToNewcomer()) ||
            ::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &event) != 0) {
            ::close(fd);
            continue;
        }
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        connection->watching = EPOLLIN;
        connection->lastTraffic = m_now;
        connection->lastRequest = m_now;
        m_nextDeadline = std::min(m_nextDeadline, deadlineOf(*connection));
        // The table is indexed by descriptor: number 12 needs 13 entries.
        if (m_byFd.size() <= static_cast<size_t>(fd)) m_byFd.resize(static_cast<size_t>(fd) + 1, nullptr);
        m_byFd[static_cast<size_t>(fd)] = connection.get();
        // Moving the unique_ptr, or growing the vector, leaves the connection itself in place, so
        // the pointer in m_byFd holds.
        m_connections.push_back(std::move(connection));
    }
}

// Only appends to the outbox and queues the connection once, however many frames it gets;
// flushQueued then sends them together.
void ServerLoop::send(Connection& connection, const WireBytes& bytes)
{
    if (connection.broken) return;
    // Counted from the moment something is owed, so a long quiet connection does not look stalled.
    if (connection.outbox.empty()) connection.sendingSince = m_now;
    connection.outbox.insert(connection.outbox.end(), bytes.begin(), bytes.end());
    m_unsent += bytes.size();
    if (connection.queued) return;
    connection.queued = true;
    m_queued.push_back(&connection);
}

void ServerLoop::flushQueued()
{
    for (Connection* connection : m_queued) {
        connection->queued = false;
        if (connection->broken) continue;
        flush(*connection);
        // Measured after the flush: what remains is what the client has failed to take.
        if (connection->outbox.size() > kMaxOutbox) breakOff(*connection);
    }
    m_queued.clear();
}

// Sends as much as the socket takes now and keeps the rest. Since the outbox has shrunk, it then
// sees whether a pause can end and which events to wait for.
void ServerLoop::flush(Connection& connection)
{
    size_t sent = 0;
    while (sent < connection.outbox.size()) {
        // MSG_NOSIGNAL turns writing to a closed connection into an error here instead of a
        // SIGPIPE, which by default ends the process.
        const ssize_t n =
            ::send(connection.fd, connection.outbox.data() + sent, connection.outbox.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // The socket's buffer is full; watch asks for EPOLLOUT, and the event brings the loop back
        // here.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        breakOff(connection);
        return;
    }
    if (sent > 0) {
        connection.lastTraffic = m_now;
        // Any progress restarts the time by which boundUnsent picks the most stalled connection.
        connection.sendingSince = m_now;
    }
    connection.outbox.erase(connection.outbox.begin(), connection.outbox.begin() + static_cast<std::ptrdiff_t>(sent));
    m_unsent -= sent;
    resumeIfDrained(connection);
    watch(connection);
}

// Brings the epoll events in line with the connection: reading unless paused, writing only while
// something is unsent. Asking for EPOLLOUT with an empty outbox would end each wait at once, as a
// socket with room is always writable.
void ServerLoop::watch(Connection& connection)
{
    if (connection.broken) return;
    const uint32_t events =
        (connection.paused ? 0u : uint32_t{EPOLLIN}) | (connection.outbox.empty() ? 0u : uint32_t{EPOLLOUT});
    if (connection.watching == events) return;
    epoll_event event{};
    event.events = events;
    event.data.fd = connection.fd;
    if (::epoll_ctl(m_epollFd, EPOLL_CTL_MOD, connection.fd, &event) != 0) {
        breakOff(connection);
        return;
    }
    connection.watching = events;
}

// Reads once, at most 64 KiB, into the inbox. False tells the caller to break the connection off:
// the client closed it, reading failed, or the next frame is too long.
bool ServerLoop::receive(Connection& connection)
{
    // Nothing more is taken in until the waiting request is answered: the inbox stays small and
    // a connection that floods requests gets no more turns than the others.
    if (connection.paused || holdsWholeFrame(connection.inbox)) return true;
    uint8_t chunk[64 * 1024];
    const ssize_t n = ::recv(connection.fd, chunk, sizeof chunk, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    if (n <= 0) return false;
    connection.inbox.insert(connection.inbox.end(), chunk, chunk + n);
    connection.lastTraffic = m_now;
    notePartialFrame(connection);
    return !announcesTooMuch(connection.inbox);
}

// Takes one frame from the inbox and has the service answer it, leaving the reply in `held`.
void ServerLoop::answerOne(Connection& connection, std::vector<HeldReply>& held)
{
    connection.ready = false;
    if (connection.broken) return;
    const std::optional<WireFrame> frame = takeFrame(connection.inbox, 0);
    if (!frame) return;
    // The frame is out of the inbox now. If the next one is already whole, this queues the
    // connection for the following pass.
    notePartialFrame(connection);
    if (frame->code > 0) {
        connection.lastRequest = m_now;
        connection.asked = true;
    }
    // A running number rather than a time, so that answers within the same millisecond still have
    // an order.
    connection.lastAnswer = ++m_answers;
    // Kept because the answer may change the session's player, and a pass that fails has to put it
    // back.
    const std::optional<size_t> playerBefore = connection.session.player;
    WireBytes payload = m_service.answer(frame->payload, connection.session);
    held.push_back({&connection, frame->code, frame->serial, std::move(payload), playerBefore});
}

// Call it after each change of the inbox. It queues the connection when a whole frame is there,
// and otherwise notes since when an unfinished one has been waiting.
void ServerLoop::notePartialFrame(Connection& connection)
{
    const bool whole = holdsWholeFrame(connection.inbox);
    if (whole && !connection.ready) {
        connection.ready = true;
        m_ready.push_back(&connection);
    }
    if (connection.inbox.empty() || whole) {
        connection.partialSince.reset();
    } else if (!connection.partialSince) {
        // Set at the first bytes and not moved by later ones, so a client that sends a frame byte
        // by byte gains no time.
        connection.partialSince = m_now;
        m_nextDeadline = std::min(m_nextDeadline, m_now + m_limits.partialFrameMs);
    }
}
