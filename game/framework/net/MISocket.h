#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/CCObject.h"

class CCArray;
class MINotifyProtocolHeaderDecoder;
class MIProtocol;
class MISocketBuffer;
class MISocketEvent;

// The client's one TCP connection to a game or update server. The main thread queues requests;
// a send thread connects and writes them, a receive thread reads frames, matches replies to the
// oldest waiting request, decodes pushes, and reports everything through the event queue.
// Frames are [payload length + 4][serial][payload], big-endian. A socket serves one connection:
// a new connection takes a new socket (resetShared).
class MISocket : public CCObject
{
public:
    struct Settings
    {
        std::chrono::milliseconds connectTimeout{15000};
        std::chrono::milliseconds sendTimeout{15000};
        // Largest payload taken from the peer, in bytes: room for the largest data file served.
        int32_t maxFrameLength = 64 * 1024 * 1024;
        // Shows the connecting overlay for a request (null while connecting) with a time-out in
        // seconds. Called on the main thread only; may be empty.
        std::function<void(MIProtocol*, int)> showConnecting;
    };

    static constexpr int kConnectingTimeoutSeconds = 15;

    // Retains the decoder, which makes the push objects; it may be null (pushes are dropped).
    explicit MISocket(MINotifyProtocolHeaderDecoder* decoder);
    MISocket(MINotifyProtocolHeaderDecoder* decoder, Settings settings);
    ~MISocket() override;

    // The process-wide socket. createShared keeps the decoder and the settings for the sockets
    // that resetShared installs later; destroyShared closes the socket and waits for every
    // socket thread to end before letting the decoder go (also run at exit).
    static void createShared(MINotifyProtocolHeaderDecoder* decoder);
    static void createShared(MINotifyProtocolHeaderDecoder* decoder, Settings settings);
    static void destroyShared();
    static MISocket* sharedSocket();
    // Closes and releases the shared socket (its threads end by themselves) and installs a new
    // unconnected one.
    static void resetShared();
    static bool isCloseOnBackground() { return true; }

    // Send and receive threads of every socket that have not ended yet.
    static int liveThreadCount();
    // True once no socket thread is left, false when the time-out came first.
    static bool waitForThreads(std::chrono::milliseconds timeout);

    // host is dotted IPv4 text. Anything that stops the connection from being tried (a bad host,
    // no descriptor) is reported at once with a disconnected event.
    void connect(const char* host, int32_t port, bool showConnecting);
    // Encodes the request and queues it for the send thread, which keeps a reference until the
    // reply or the connection's end. Without a descriptor it reports a disconnection instead.
    void send(MIProtocol* protocol, bool showConnecting);
    // Loops a local protocol back as arrived, while connected.
    void postLocalProtocol(MIProtocol* protocol);
    // A disconnected event is posted at most once per arming of the report flag.
    void postEvent(int32_t type, CCObject* object, int32_t value = 0);
    // Queues the event whatever the report flag says, leaving the flag as it is.
    void appendEvent(int32_t type, CCObject* object, int32_t value = 0);
    // Ends the connection without reporting it.
    void close();
    // Ends the connection; the threads report the disconnection (entering the background).
    void shutdownSocket();

    // Called on the posting thread after each event is queued, so that the main thread can look
    // at the queue before its next frame. Null: none.
    using EventListener = void (*)();
    static void setEventListener(EventListener listener);

    // The oldest event, with one reference for the caller, or null.
    MISocketEvent* popEvent();
    unsigned int getEventCount();

    virtual bool isConnected() const { return m_connected.load(); }
    virtual void setConnected(bool connected) { m_connected.store(connected); }
    virtual int64_t getLastActiveTime() const { return m_lastActiveTime.load(); }
    virtual void setLastActiveTime(int64_t millis) { m_lastActiveTime.store(millis); }
    virtual int32_t getSerial() const { return m_serial.load(); }
    virtual void setSerial(int32_t serial) { m_serial.store(serial); }

    bool isReportDisconnect() const { return m_reportDisconnect.load(); }
    // The connecting overlay re-arms the report when its time-out expires.
    void setReportDisconnect(bool report) { m_reportDisconnect.store(report); }
    int32_t getDescriptor() const { return m_descriptor.load(); }
    const std::string& getHost() const { return m_host; }
    int32_t getPort() const { return m_port; }
    const Settings& getSettings() const { return m_settings; }

private:
    struct Link;
    enum class WriteResult { kDone, kTimedOutBeforeStart, kFailed };

    bool startThread(void (MISocket::*body)(const std::shared_ptr<Link>&), std::shared_ptr<Link> link);
    void sendThreadMain(const std::shared_ptr<Link>& link);
    void receiveThreadMain(const std::shared_ptr<Link>& link);
    bool connectLink(Link& link);
    void sendLoop(Link& link);
    WriteResult writeFrame(int fd, MIProtocol* protocol);
    void receiveLoop(int fd);
    bool readFully(int fd, uint8_t* to, int32_t count, bool reportProgress);
    void dispatchFrame(MISocketBuffer* buffer, int32_t serial);
    void releaseWaitingKeepAlives();
    void clearWaiting();
    // Wakes both threads and makes every later read and write of the connection fail.
    void endConnection(Link& link);
    void stopThreads();

    std::atomic<int32_t> m_descriptor{-1};
    int32_t m_port = 0;
    std::string m_host;
    uint32_t m_address = 0;  // network byte order
    std::atomic<bool> m_reportDisconnect{true};
    std::atomic<bool> m_connected{false};
    std::atomic<int64_t> m_lastActiveTime{0};
    std::atomic<int32_t> m_serial{0};
    // Main thread only; the threads hold the connection itself.
    std::weak_ptr<Link> m_link;

    std::mutex m_sendMutex;
    std::condition_variable m_sendCondition;
    CCArray* m_sendQueue;
    bool m_stopping = false;  // guarded by m_sendMutex
    std::mutex m_waitingMutex;
    CCArray* m_waitingQueue;
    std::mutex m_eventMutex;
    CCArray* m_eventQueue;

    MINotifyProtocolHeaderDecoder* m_decoder;
    Settings m_settings;
};
