#pragma once

#include <atomic>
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
// Writes never block: what a connection does not take waits in its outbox, and a connection
// that lets too much pile up is closed, as is one that stays silent or stalls inside a frame for
// too long.
class ServerLoop
{
public:
    // Frames longer than this end their connection: no request is nearly that large.
    static constexpr int32_t kMaxFrameLength = 64 * 1024;
    // Unsent bytes a connection may hold before it is dropped as one that never reads.
    static constexpr size_t kMaxOutbox = 8u << 20;

    // Milliseconds of a clock that only moves forward.
    using Clock = std::function<int64_t()>;

    struct Limits
    {
        // Connections beyond this many are closed as soon as they are accepted.
        size_t maxConnections = 256;
        // The client sends a keep-alive after 60 s without traffic: three missed ones end it.
        int64_t idleMs = 180000;
        // The client gives up sending a frame after 15 s; a frame begun this long ago is not
        // coming.
        int64_t partialFrameMs = 30000;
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
        // Waits for the socket to take the rest of its outbox.
        bool writing = false;
        // When bytes last went either way.
        int64_t lastTraffic = 0;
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
    // Asks to be woken when the socket takes more, or no longer.
    void watchWrites(Connection& connection, bool writing);
    void breakOff(Connection& connection);
    // Sends the pushes of ended orders and of chat lines to their players' connections.
    void deliverPushes(const std::vector<std::pair<size_t, WireBytes>>& due,
                       const std::vector<std::pair<int32_t, WireBytes>>& chat);
    // Milliseconds until the next connection may run out of time, at most `cap`.
    int64_t msUntilDeadline(int64_t cap) const;
    bool expired(const Connection& connection) const;
    // Closes the broken connections, and those out of time once the earliest deadline is reached.
    void closeEnded();

    GameService& m_service;
    std::vector<int> m_listenFds;
    Limits m_limits;
    // In the order they were accepted; each is where it was made until it is closed.
    std::vector<std::unique_ptr<Connection>> m_connections;
    // The connections by their socket, for the events of a wait.
    std::vector<Connection*> m_byFd;
    // The connections holding a whole request, in the order they got it.
    std::vector<Connection*> m_ready;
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
};
