#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "service/GameService.h"
#include "wire/WireFrames.h"

// Serves the game service on listening loopback sockets until asked to stop. Single-threaded:
// connections are answered in turn, one request each per pass, so one that pipelines many
// requests does not keep the others waiting; they are woken when an order ends to push its
// completion. What a pass changes is saved in one transaction, and its replies and pushes are
// sent only once that is committed: nothing a client was told is lost if the server is killed.
// A pass costs in proportion to the connections that sent something, not to all that are open:
// the kernel names the sockets that are ready, and each gets at most one read and one write.
// Writes never block: what a connection does not take waits in its outbox, and its requests wait
// in the kernel while that is more than a little, so that clients that never read cannot fill the
// memory; one that stays silent or stalls inside a frame for too long is closed. Connections
// without a player give way to newcomers and are given little time: a handful of them cannot
// keep the players out.
class ServerLoop
{
public:
    // Frames longer than this end their connection: no request is nearly that large.
    static constexpr int32_t kMaxFrameLength = 64 * 1024;
    // Unsent bytes a connection may hold before it is dropped as one that never reads: only
    // pushes pile up this far, its requests wait long before.
    static constexpr size_t kMaxOutbox = 8u << 20;

    // Milliseconds of a clock that only moves forward.
    using Clock = std::function<int64_t()>;

    struct Limits
    {
        // A connection beyond this many takes the place of the one without a player that asked
        // nothing for the longest; with none such, it is closed as soon as it is accepted.
        size_t maxConnections = 256;
        // The client sends a keep-alive after 60 s without traffic: three missed ones end it.
        int64_t idleMs = 180000;
        // The client sends its first request as soon as it is connected. A connection without a
        // player has this long for it, then idleMs from each request: its keep-alives do not
        // keep it.
        int64_t firstRequestMs = 15000;
        // The client gives up sending a frame after 15 s; a frame begun this long ago is not
        // coming.
        int64_t partialFrameMs = 30000;
        // A connection holding more unsent bytes than this is not answered until it takes them.
        size_t outboxPause = 64u << 10;
        // Unsent bytes of all connections together. Beyond half of it only connections owing
        // nothing are answered; beyond it the ones that took nothing for the longest are closed.
        size_t unsentTotal = 64u << 20;
        // Replies wait for their pass's commit, and a register's password hash is slow: a pass
        // that has run this long is committed and answered, and the rest of the turn waits for the
        // next, where a request that came meanwhile from a connection answered longer ago goes
        // first.
        int64_t longestPassMs = 20;
        // The steady clock when empty.
        Clock clock;
    };

    // A listener on 127.0.0.1 at the port (0 = an ephemeral one, written to *boundPort) with the
    // system's backlog, so a crowd connecting at once waits to be accepted instead of being
    // turned away; -1 when it cannot listen.
    static int listen(int port, int* boundPort);

    ServerLoop(GameService& service, std::vector<int> listenFds, Limits limits);
    ServerLoop(GameService& service, std::vector<int> listenFds);
    ~ServerLoop();
    ServerLoop(const ServerLoop&) = delete;
    ServerLoop& operator=(const ServerLoop&) = delete;

    // Runs until stop() (from a signal handler or another thread).
    void run();
    void stop();

    // The bytes replied or pushed that the connections have not taken yet; safe from any thread.
    size_t unsentBytes() const { return m_unsent.load(std::memory_order_relaxed); }

private:
    struct Connection
    {
        int fd = -1;
        WireBytes inbox;
        WireBytes outbox;
        ServerSession session;
        bool broken = false;
        // Holds a whole request, and so is among those the next pass answers.
        bool ready = false;
        // Has bytes queued this pass, sent together when the pass ends.
        bool queued = false;
        // The events its socket is watched for.
        uint32_t watching = 0;
        // Its requests wait in the kernel until it takes the replies it was sent.
        bool paused = false;
        // When bytes last went either way.
        int64_t lastTraffic = 0;
        // The number of the answer it was last given, 0 before its first: the turn answers the one
        // answered longest ago first.
        uint64_t lastAnswer = 0;
        // When it was accepted, then when it last sent a request other than a keep-alive.
        int64_t lastRequest = 0;
        bool asked = false;
        // When its outbox last became non-empty or the socket last took some of it.
        int64_t sendingSince = 0;
        // When the first byte of the frame still partial in the inbox came.
        std::optional<int64_t> partialSince;
    };

    // A reply held until its pass is saved, with the session's player before the request.
    struct HeldReply
    {
        Connection* connection = nullptr;
        int32_t code = 0;
        int32_t serial = 0;
        WireBytes payload;
        std::optional<size_t> playerBefore;
    };

    void acceptPending(int listenFd);
    // Answers the waiting requests, saves what they and the due orders changed, then sends the
    // replies and pushes, or failures in place of the replies when the save failed.
    void answerPass();
    // Ends the pass of the held replies (and the due orders, when asked) and sends what it may.
    void commitAndSend(std::vector<HeldReply>& held, bool withDuePushes);
    // Reads what the connection sent, unless a whole request already waits in its inbox; false
    // when it ended or broke the framing.
    bool receive(Connection& connection);
    // Answers the first request in the connection's inbox; the reply is held.
    void answerOne(Connection& connection, std::vector<HeldReply>& held);
    // Starts or ends the wait for the rest of a partial frame.
    void notePartialFrame(Connection& connection);
    // Queues the bytes; they leave with the rest of the pass's.
    void send(Connection& connection, const WireBytes& bytes);
    // Sends what the sockets of the connections with queued bytes take now.
    void flushQueued();
    void flush(Connection& connection);
    // Watches the socket for what the connection waits for: its requests unless it is paused,
    // room for the rest of its outbox when it holds any.
    void watch(Connection& connection);
    void breakOff(Connection& connection);
    // Makes room for a newcomer: the connection without a player that asked nothing for the
    // longest is closed at the end of the pass. False when there is none.
    bool giveWayToNewcomer();
    // After accepting failed for want of descriptors: the listeners are left out of the waits
    // until a connection closes or a moment has passed, instead of waking the loop at once. When
    // someone waits, a connection without a player gives way to him.
    void pauseAccepting(bool someoneWaits);
    void resumeAccepting();
    // Whether the connection's requests are left waiting for its outbox to drain.
    bool owesTooMuch(const Connection& connection) const;
    // Reads its requests again once it owes little; they are answered from this pass on.
    void resumeIfDrained(Connection& connection);
    // Closes the connections that took nothing for the longest while the total is over its bound.
    void boundUnsent();
    int64_t deadlineOf(const Connection& connection) const;
    // Sends the pushes of ended orders and of chat lines to their players' connections.
    void deliverPushes(const std::vector<std::pair<size_t, WireBytes>>& due,
                       const std::vector<std::pair<int32_t, WireBytes>>& chat);
    // Milliseconds until the next connection may run out of time, at most `cap`.
    int64_t msUntilDeadline(int64_t cap) const;
    bool expired(const Connection& connection) const;
    // Closes the broken connections, and those out of time once the earliest deadline is reached;
    // how many were closed.
    size_t closeEnded();

    GameService& m_service;
    std::vector<int> m_listenFds;
    Limits m_limits;
    // In the order they were accepted; each is where it was made until it is closed.
    std::vector<std::unique_ptr<Connection>> m_connections;
    // The connections by their socket, for the events of a wait.
    std::vector<Connection*> m_byFd;
    // The connections holding a whole request, the rest of a turn cut short first.
    std::vector<Connection*> m_ready;
    // Answers given so far.
    uint64_t m_answers = 0;
    // Those with bytes queued in the open pass.
    std::vector<Connection*> m_queued;
    int m_epollFd = -1;
    int m_wakeFd = -1;
    std::atomic<bool> m_stop{false};
    // The limits' clock at the start of the pass.
    int64_t m_now = 0;
    // No connection runs out of time before this: traffic only moves deadlines later, and each
    // new one lowers it.
    int64_t m_nextDeadline = 0;
    bool m_anyBroken = false;
    std::atomic<size_t> m_unsent{0};
    // While accepting is paused: the steady time at which it is tried again.
    std::optional<std::chrono::steady_clock::time_point> m_acceptResume;
};
