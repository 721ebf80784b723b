#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "wire/WireFields.h"
#include "wire/WireFrames.h"

// A game or update server of our own for tests: a thread on 127.0.0.1 at an ephemeral port
// that records every frame it receives ([length][serial][payload], big-endian) and plays
// scripted steps. Steps run in order on the server thread against the latest connection; steps
// queued before any connection wait for the first one.
class LoopbackServer
{
public:
    using Bytes = std::vector<uint8_t>;

    struct Options
    {
        bool accepting = true;
        int backlog = 16;
        // Receive buffer of accepted connections (0 = the system's); small makes a peer that
        // stops reading fill up quickly.
        int receiveBufferSize = 0;
    };

    using Frame = WireFrame;
    // Builds payloads field by field in the wire encoding.
    using Fields = WireFields;

    // Runs on the server thread for every frame received; it may queue steps.
    using Responder = std::function<void(LoopbackServer&, const Frame&)>;

    LoopbackServer();
    explicit LoopbackServer(Options options);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    static constexpr const char* kHost = "127.0.0.1";
    int port() const { return m_port; }

    void setResponder(Responder responder);
    // For a server made with accepting off: takes the waiting connections from now on.
    void startAccepting();

    // Frame builders.
    static Bytes frame(int32_t serial, const Bytes& payload);
    static Bytes replyPayload(const Bytes& fields);
    static Bytes errorPayload(int32_t errorCode, const Bytes& fields);
    static Bytes pushPayload(int32_t code, const Bytes& fields);

    // Script steps.
    void sendRaw(Bytes bytes);
    void sendFrame(int32_t serial, const Bytes& payload) { sendRaw(frame(serial, payload)); }
    void reply(int32_t serial, const Bytes& fields = {}) { sendFrame(serial, replyPayload(fields)); }
    void errorReply(int32_t serial, int32_t errorCode, const Bytes& fields = {})
    {
        sendFrame(serial, errorPayload(errorCode, fields));
    }
    void push(int32_t serial, int32_t code, const Bytes& fields = {}) { sendFrame(serial, pushPayload(code, fields)); }
    // A frame without payload; length may be anything up to 4, or negative.
    void emptyFrame(int32_t serial, int32_t length = 4);
    // One byte per write, with a pause between bytes.
    void trickle(Bytes bytes, std::chrono::microseconds gap);
    // Writes the first n bytes, then closes the connection.
    void closeAfter(Bytes bytes, size_t n);
    void closeConnection();
    // Closes with a reset instead of an orderly end.
    void resetConnection();
    // Stops reading the connection, so the peer's writes back up.
    void stopReading();

    bool waitForSteps(std::chrono::milliseconds timeout);
    bool waitForFrames(size_t count, std::chrono::milliseconds timeout);
    bool waitForConnections(int count, std::chrono::milliseconds timeout);
    // Whether the peer ended the connection (the server read its end).
    bool waitForPeerClosed(int connection, std::chrono::milliseconds timeout);
    std::vector<Frame> frames() const;
    int connectionCount() const;

private:
    struct Step
    {
        enum Kind { kWrite, kTrickle, kClose, kReset, kStopReading } kind = kWrite;
        Bytes bytes;
        std::chrono::microseconds gap{0};
    };
    struct Connection
    {
        int fd = -1;
        bool reading = true;
        bool peerClosed = false;
        Bytes inbox;
    };

    void queueStep(Step step);
    void wake();
    void run();
    void acceptOne();
    void readFrom(int index);
    void runSteps();
    void execute(Connection& connection, const Step& step);
    void closeFd(Connection& connection, bool reset);

    Options m_options;
    int m_listenFd = -1;
    int m_wakeFd = -1;
    int m_port = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stop = false;
    bool m_accepting = true;
    std::deque<Step> m_steps;
    bool m_stepRunning = false;
    std::vector<Frame> m_frames;
    std::vector<Connection> m_connections;  // fds and inboxes touched by the server thread only
    Responder m_responder;

    std::thread m_thread;
};
