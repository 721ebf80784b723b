#pragma once

#include <atomic>
#include <vector>

#include "GameService.h"
#include "wire/WireFrames.h"

// Serves the game service on listening loopback sockets, one frame at a time, until asked to
// stop. Single-threaded: every connection is read and answered in turn, and woken when an order
// ends to push its completion.
class ServerLoop
{
public:
    // Frames longer than this end their connection: nothing the service answers is that large.
    static constexpr int32_t kMaxFrameLength = 1 << 20;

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
        ServerSession session;
    };

    void accept(int listenFd);
    // False when the connection ended or broke the framing.
    bool serve(Connection& connection);
    // Sends the pushes of ended orders to their players' connections.
    void deliverDuePushes();

    GameService& m_service;
    std::vector<int> m_listenFds;
    std::vector<Connection> m_connections;
    int m_wakeFd = -1;
    std::atomic<bool> m_stop{false};
};
