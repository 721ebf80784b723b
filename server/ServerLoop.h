#pragma once

#include <atomic>
#include <vector>

#include "GameService.h"
#include "wire/WireFrames.h"

// Serves the game service on listening loopback sockets, one frame at a time, until asked to
// stop. Single-threaded: every connection is read and answered in turn, and woken when an order
// ends to push its completion. Writes never block: what a connection does not take waits in its
// outbox, and a connection that lets too much pile up is closed.
class ServerLoop
{
public:
    // Frames longer than this end their connection: nothing the service answers is that large.
    static constexpr int32_t kMaxFrameLength = 1 << 20;
    // Unsent bytes a connection may hold before it is dropped as one that never reads.
    static constexpr size_t kMaxOutbox = 8u << 20;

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
    };

    void accept(int listenFd);
    // False when the connection ended or broke the framing.
    bool serve(Connection& connection);
    // Queues the bytes and sends what the socket takes now.
    void send(Connection& connection, const WireBytes& bytes);
    void flush(Connection& connection);
    // Sends the pushes of ended orders and of chat lines to their players' connections.
    void deliverPushes();

    GameService& m_service;
    std::vector<int> m_listenFds;
    std::vector<Connection> m_connections;
    int m_wakeFd = -1;
    std::atomic<bool> m_stop{false};
};
