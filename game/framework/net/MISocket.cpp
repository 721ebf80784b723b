/*
 * Runs one TCP connection with two threads that talk to the main thread through a locked event
 * queue. connect() starts the send thread, which makes the connection, starts the receive thread
 * and then writes queued requests. Each request moves to the waiting queue before it is written,
 * and the receive thread takes it from there when a reply frame comes. Three separate mutexes
 * guard the send, waiting and event queues, while the descriptor, serial and flags are atomics.
 * Whichever side ends the connection sets m_stopping and interrupts the Link, which brings both
 * threads out of their blocking calls. Socket threads are also kept in a process-wide list, so
 * that shutdown can wait for them and join them.
 */
#include "framework/net/MISocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <list>
#include <system_error>
#include <thread>
#include <vector>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "framework/net/MIBuffer.h"
#include "framework/net/MINotifyProtocolHeaderDecoder.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocketBuffer.h"
#include "framework/net/MISocketEvent.h"

// One connection's descriptor and the wake-up descriptor of its connect wait. Both threads hold
// it; the descriptors are closed once, when the last of them lets go, so no thread can ever
// touch a number that a later connection got.
struct MISocket::Link
{
    Link(int socketFd, int eventFd) : fd(socketFd), wakeFd(eventFd) {}
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link()
    {
        ::close(fd);
        ::close(wakeFd);
    }

    // Shutting down, unlike closing, keeps the descriptor number reserved while it makes blocked
    // reads and writes return. The eventfd write covers the one wait that polls, in connectLink.
    void interrupt() const
    {
        ::shutdown(fd, SHUT_RDWR);
        // An eventfd takes exactly eight bytes. Its counter is not read back here, so a wake-up
        // written before the poll begins is still seen by it.
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
    }

    const int fd;
    const int wakeFd;
};

namespace {

// Two big-endian 32-bit words: the length, then the serial.
constexpr int32_t kFrameHeaderSize = 8;
// Keeps one sendmsg call below the system's limit on gathered parts; writeFrame loops for the
// rest.
constexpr size_t kMaxIovecsPerCall = 64;
// Must equal the code that MIProtocolKeepAlive sets, or an empty frame would leave the keep-alive
// in the waiting queue.
constexpr int32_t kKeepAliveCode = 0;

// Atomic because the socket threads load it in appendEvent while another thread may be replacing
// it.
std::atomic<MISocket::EventListener> g_eventListener{nullptr};
std::mutex g_threadsMutex;
std::condition_variable g_threadsEnded;
// Guarded by g_threadsMutex, like each entry's ended flag.
int g_liveThreads = 0;

// A socket thread, joined once it has said it ended: a thread left to finish on its own may still
// be tearing itself down when the process exits.
struct SocketThread
{
    std::thread thread;
    bool ended = false;
};

// Guarded by g_threadsMutex. Never destroyed: a thread still running at exit must not be destroyed
// joinable.
std::list<SocketThread>& socketThreads()
{
    static auto* threads = new std::list<SocketThread>();
    return *threads;
}

// Takes the threads that have ended out of the list, with g_threadsMutex held.
std::list<SocketThread> takeEndedThreads()
{
    std::list<SocketThread> ended;
    std::list<SocketThread>& threads = socketThreads();
    for (auto it = threads.begin(); it != threads.end();) {
        // Fetched before the splice: afterwards the node belongs to the other list, and stepping
        // on from it would walk the wrong one.
        auto next = std::next(it);
        if (it->ended) ended.splice(ended.end(), threads, it);
        it = next;
    }
    return ended;
}

// Both callers let go of g_threadsMutex first. The threads given here have already run
// threadEnded, so the join waits only for their final teardown.
void joinAll(std::list<SocketThread>& threads)
{
    for (SocketThread& ended : threads) ended.thread.join();
}

// These four have no lock, so the functions for the shared socket belong on one thread.
MISocket* g_sharedSocket = nullptr;
MINotifyProtocolHeaderDecoder* g_sharedDecoder = nullptr;
MISocket::Settings g_sharedSettings;
bool g_exitHookInstalled = false;

// The most significant byte goes first: 0x00000104 becomes 00 00 01 04.
void putBigEndian32(uint8_t* out, uint32_t value)
{
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 16);
    out[2] = static_cast<uint8_t>(value >> 8);
    out[3] = static_cast<uint8_t>(value);
}

// Each byte is widened to unsigned before it is shifted, so a first byte of 0x80 or more does not
// shift into the sign bit of an int. The bytes FF FF FF FC give -4.
int32_t getBigEndian32(const uint8_t* in)
{
    return static_cast<int32_t>((uint32_t{in[0]} << 24) | (uint32_t{in[1]} << 16) | (uint32_t{in[2]} << 8) |
                                uint32_t{in[3]});
}

// The last thing a socket thread does. It touches globals only, because the socket may already be
// deleted by then.
void threadEnded(std::list<SocketThread>::iterator self)
{
    std::lock_guard<std::mutex> lock(g_threadsMutex);
    --g_liveThreads;
    self->ended = true;
    g_threadsEnded.notify_all();
}

}  // namespace

MISocket::MISocket(MINotifyProtocolHeaderDecoder* decoder) : MISocket(decoder, Settings()) {}

MISocket::MISocket(MINotifyProtocolHeaderDecoder* decoder, Settings settings)
    : m_sendQueue(new CCArray()),
      m_waitingQueue(new CCArray()),
      m_eventQueue(new CCArray()),
      m_decoder(decoder),
      m_settings(std::move(settings))
{
    if (m_decoder != nullptr) m_decoder->retain();
}

MISocket::~MISocket()
{
    // Both threads hold a reference, so they are done with this object by now.
    m_sendQueue->release();
    m_waitingQueue->release();
    m_eventQueue->release();
    if (m_decoder != nullptr) m_decoder->release();
}

// --- The shared socket ---

void MISocket::createShared(MINotifyProtocolHeaderDecoder* decoder)
{
    createShared(decoder, Settings());
}

// Keeps a reference to the decoder apart from the one the socket takes, so that resetShared can
// still hand it to a new socket after the old one is gone.
void MISocket::createShared(MINotifyProtocolHeaderDecoder* decoder, Settings settings)
{
    if (g_sharedSocket != nullptr) destroyShared();
    if (decoder != nullptr) decoder->retain();
    g_sharedDecoder = decoder;
    g_sharedSettings = std::move(settings);
    g_sharedSocket = new MISocket(g_sharedDecoder, g_sharedSettings);
    if (!g_exitHookInstalled) {
        // Threads still running at exit would outlive the objects they use.
        std::atexit(&MISocket::destroyShared);
        // The hook is registered once per process, however often the shared socket is created
        // again.
        g_exitHookInstalled = true;
    }
}

// The order matters: close makes the threads leave, the wait lets them drop their references, and
// only then does the shared decoder reference go. Each step checks for null, so a second call,
// such as the one at exit, does no harm.
void MISocket::destroyShared()
{
    if (g_sharedSocket != nullptr) {
        g_sharedSocket->close();
        g_sharedSocket->release();
        g_sharedSocket = nullptr;
    }
    // Closed sockets end their threads at once; the bound only guards against a stray socket
    // that nobody closed (it keeps its own reference to the decoder).
    if (!waitForThreads(std::chrono::seconds(5))) CCLog("socket threads still running");
    if (g_sharedDecoder != nullptr) {
        g_sharedDecoder->release();
        g_sharedDecoder = nullptr;
    }
    g_sharedSettings = Settings();
}

MISocket* MISocket::sharedSocket()
{
    return g_sharedSocket;
}

// Does not wait for the old threads; their own references keep the old socket alive until they
// finish. Events still queued there are not carried over, and the new socket starts with serial 0
// and an armed report flag.
void MISocket::resetShared()
{
    if (g_sharedSocket != nullptr) {
        g_sharedSocket->close();
        g_sharedSocket->release();
    }
    g_sharedSocket = new MISocket(g_sharedDecoder, g_sharedSettings);
}

int MISocket::liveThreadCount()
{
    std::lock_guard<std::mutex> lock(g_threadsMutex);
    return g_liveThreads;
}

// Threads that have ended are joined even when the time-out comes first; the others stay listed
// for a later call.
bool MISocket::waitForThreads(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(g_threadsMutex);
    const bool none = g_threadsEnded.wait_for(lock, timeout, [] { return g_liveThreads == 0; });
    std::list<SocketThread> ended = takeEndedThreads();
    lock.unlock();
    joinAll(ended);
    return none;
}

// --- Main thread ---

void MISocket::connect(const char* host, int32_t port, bool showConnecting)
{
    // The text is parsed before any descriptor exists, so a bad host or port leaves nothing to
    // clean up. No name lookup takes place.
    in_addr address{};
    if (host == nullptr || inet_pton(AF_INET, host, &address) != 1 || port < 0 || port > 65535) {
        CCLog("socket host is not a dotted IPv4 address");
        postEvent(MISocketEvent::kDisconnected, nullptr);
        return;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        CCLog("socket error");
        postEvent(MISocketEvent::kDisconnected, nullptr);
        return;
    }
    const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        ::close(fd);
        CCLog("socket error");
        postEvent(MISocketEvent::kDisconnected, nullptr);
        return;
    }
    // From here the Link owns both descriptors, and the later failure paths close neither by hand.
    auto link = std::make_shared<Link>(fd, wakeFd);

    if (showConnecting && m_settings.showConnecting) m_settings.showConnecting(nullptr, kConnectingTimeoutSeconds);
    m_host = host;
    m_port = port;
    m_address = address.s_addr;
    // Stored before the thread starts: send() then queues requests instead of reporting a
    // disconnection, and the -1 that the thread stores at its end cannot be overwritten.
    m_descriptor.store(fd);
    // Assigned to a weak pointer, so the main thread can interrupt the connection without keeping
    // its descriptors open.
    m_link = link;
    if (!startThread(&MISocket::sendThreadMain, std::move(link))) {
        m_descriptor.store(-1);
        postEvent(MISocketEvent::kDisconnected, nullptr);
    }
}

void MISocket::send(MIProtocol* protocol, bool showConnecting)
{
    // A stop marker has no send buffer, so encode(), which writes the code into that buffer, must
    // be skipped for it.
    const bool isStopMarker = protocol->getKind() == MIProtocol::kStopMarker;
    if (isConnected()) {
        if (showConnecting && m_settings.showConnecting) m_settings.showConnecting(protocol, kConnectingTimeoutSeconds);
        if (!isStopMarker) protocol->encode();
    } else {
        // Not connected and no descriptor means that no attempt is running, so nothing would ever
        // take the request from the queue.
        if (m_descriptor.load() == -1) {
            postEvent(MISocketEvent::kDisconnected, nullptr);
            return;
        }
        // Still connecting: the request goes out right after the connection is up.
        if (!isStopMarker) protocol->encode();
    }
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        m_sendQueue->addObject(protocol);
    }
    // One waiter at most: only the send thread waits on this condition.
    m_sendCondition.notify_one();
}

// While not connected the protocol is dropped without an event.
void MISocket::postLocalProtocol(MIProtocol* protocol)
{
    if (isConnected()) postEvent(MISocketEvent::kProtocolArrived, protocol);
}

// The exchange tests and clears the flag in one step. If both threads notice the same lost
// connection, the first gets true and queues the event; the second gets false and returns. Other
// event types pass whatever the flag says.
void MISocket::postEvent(int32_t type, CCObject* object, int32_t value)
{
    if (type == MISocketEvent::kDisconnected && !m_reportDisconnect.exchange(false)) return;
    appendEvent(type, object, value);
}

void MISocket::appendEvent(int32_t type, CCObject* object, int32_t value)
{
    auto* event = new MISocketEvent(type, object);
    event->setValue(value);
    {
        std::lock_guard<std::mutex> lock(m_eventMutex);
        m_eventQueue->addObject(event);
    }
    event->release();
    // Called after the event mutex is released, so the listener may itself look at the queue
    // without deadlocking.
    if (EventListener listener = g_eventListener.load()) listener();
}

void MISocket::setEventListener(EventListener listener)
{
    g_eventListener.store(listener);
}

MISocketEvent* MISocket::popEvent()
{
    std::lock_guard<std::mutex> lock(m_eventMutex);
    if (m_eventQueue->count() == 0) return nullptr;
    auto* event = static_cast<MISocketEvent*>(m_eventQueue->objectAtIndex(0));
    // Retained before the removal, which drops the queue's reference and could otherwise delete
    // the event.
    event->retain();
    m_eventQueue->removeObjectAtIndex(0);
    return event;
}

unsigned int MISocket::getEventCount()
{
    std::lock_guard<std::mutex> lock(m_eventMutex);
    return m_eventQueue->count();
}

void MISocket::close()
{
    // Disarmed before the threads are stopped, so the disconnections they post while winding down
    // are swallowed by postEvent.
    m_reportDisconnect.store(false);
    const int fd = m_descriptor.exchange(-1);
    m_connected.store(false);
    stopThreads();
    if (fd != -1) CCLog("socket thread clear");
}

// Does nothing without a descriptor, so a repeated call has no effect.
void MISocket::shutdownSocket()
{
    if (m_descriptor.exchange(-1) == -1) return;
    // The report flag stays armed: the threads report the disconnection.
    m_connected.store(false);
    stopThreads();
}

void MISocket::stopThreads()
{
    {
        // The flag is set under the mutex so that the send thread cannot miss it between testing
        // its condition and going to sleep.
        std::lock_guard<std::mutex> lock(m_sendMutex);
        m_stopping = true;
    }
    m_sendCondition.notify_all();
    // The lock yields null once both threads have let go of the Link; there is nothing left to
    // interrupt then.
    if (std::shared_ptr<Link> link = m_link.lock()) link->interrupt();
}

// The counterpart of stopThreads for the socket threads, which pass the Link they hold because
// m_link belongs to the main thread.
void MISocket::endConnection(Link& link)
{
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        m_stopping = true;
    }
    m_sendCondition.notify_all();
    link.interrupt();
}

// --- Threads ---

bool MISocket::startThread(void (MISocket::*body)(const std::shared_ptr<Link>&), std::shared_ptr<Link> link)
{
    // This reference belongs to the new thread, which releases it at its end; if the thread cannot
    // start, it is released below.
    retain();
    std::list<SocketThread> ended;
    bool started = true;
    {
        // Held until the thread is stored, so that it cannot be marked ended before.
        std::lock_guard<std::mutex> lock(g_threadsMutex);
        ended = takeEndedThreads();
        std::list<SocketThread>& threads = socketThreads();
        // A list iterator stays valid while other entries come and go, so the thread can keep it
        // to mark its own entry.
        const auto self = threads.emplace(threads.end());
        try {
            // The clean-up order is fixed. The Link goes first, then the socket, which this
            // release may delete, and threadEnded comes last. So once the live count reaches zero,
            // no thread still holds a socket or, through it, a decoder.
            self->thread = std::thread([this, body, self, link = std::move(link)]() mutable {
                (this->*body)(link);
                link.reset();
                release();
                threadEnded(self);
            });
            // Still under the lock, so the thread cannot count itself out before it was counted
            // in.
            ++g_liveThreads;
        } catch (const std::system_error&) {
            threads.erase(self);
            started = false;
        }
    }
    joinAll(ended);
    if (!started) {
        CCLog("socket thread error");
        release();
    }
    return started;
}

// Connects, switches the descriptor back to blocking mode and starts the receive thread, then
// stays in sendLoop until the connection ends. On the way out it clears the descriptor, after
// which send() reports a disconnection instead of queuing.
void MISocket::sendThreadMain(const std::shared_ptr<Link>& link)
{
    if (connectLink(*link)) {
        // A request sent on seeing this event may still find m_connected false; it is queued all
        // the same, because the descriptor is set.
        postEvent(MISocketEvent::kConnected, nullptr);
        int blocking = 0;
        if (::ioctl(link->fd, FIONBIO, &blocking) != 0) {
            CCLog("ioctl error");
            postEvent(MISocketEvent::kDisconnected, nullptr);
            endConnection(*link);
        } else {
            const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(m_settings.sendTimeout).count();
            // The time-out is split into whole seconds and the remaining microseconds: 1500 ms
            // gives 1 and 500000.
            timeval timeout{};
            timeout.tv_sec = static_cast<time_t>(micros / 1000000);
            timeout.tv_usec = static_cast<suseconds_t>(micros % 1000000);
            ::setsockopt(link->fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
            // Set before the receive thread starts, so whatever its first events trigger sees a
            // connected socket.
            m_connected.store(true);
            if (!startThread(&MISocket::receiveThreadMain, link)) {
                postEvent(MISocketEvent::kDisconnected, nullptr);
                endConnection(*link);
            } else {
                sendLoop(*link);
            }
        }
    }
    m_descriptor.store(-1);
    m_connected.store(false);
    CCLog("send thread end");
}

// Makes the connection without blocking, so that the wait can be bounded by connectTimeout and
// broken off through wakeFd. Returns true only with an established connection that nobody has
// stopped meanwhile.
bool MISocket::connectLink(Link& link)
{
    int nonBlocking = 1;
    if (::ioctl(link.fd, FIONBIO, &nonBlocking) != 0) {
        CCLog("ioctl error");
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_port));
    address.sin_addr.s_addr = m_address;

    // Returns false so that each failure can be logged, reported and returned in one statement.
    const auto fail = [this](const char* line) {
        CCLog("%s", line);
        postEvent(MISocketEvent::kDisconnected, nullptr);
        m_descriptor.store(-1);
        return false;
    };

    if (::connect(link.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // With either of these two errors the attempt goes on in the background; any other one is
        // final.
        if (errno != EINPROGRESS && errno != EINTR) return fail("select error");
        // A fixed deadline, so polls interrupted by signals do not lengthen the total wait.
        const auto deadline = std::chrono::steady_clock::now() + m_settings.connectTimeout;
        for (;;) {
            // Rounded up: with 0.4 ms left, truncation would give 0 and fail before the deadline.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return fail("Connection timeout or select error");
            pollfd fds[2] = {{link.fd, POLLOUT, 0}, {link.wakeFd, POLLIN, 0}};
            // The cap keeps a very long time-out within the int that poll takes.
            const int ready = ::poll(fds, 2, static_cast<int>(std::min<int64_t>(left.count(), 1 << 30)));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return fail("Connection timeout or select error");
            // Tested first, so a stop wins even when the connection became ready at the same
            // moment.
            if (fds[1].revents != 0) return fail("connect stopped");
            break;
        }
        // A descriptor turns writable after a failed attempt too; only SO_ERROR tells the two
        // apart.
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(link.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return fail("select error");
    }
    // Closed or shut down while the connection was being made.
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        if (m_stopping) return fail("connect stopped");
    }
    CCLog("Connection success");
    return true;
}

// Takes requests in the order they were queued. The stop flag is tested before the queue, so
// requests still queued when the connection ends are not written.
void MISocket::sendLoop(Link& link)
{
    for (;;) {
        MIProtocol* request = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_sendMutex);
            // An empty wake-up waits again; only a stop marker or the connection's end leaves.
            m_sendCondition.wait(lock, [this] { return m_stopping || m_sendQueue->count() > 0; });
            if (m_stopping) return;
            request = static_cast<MIProtocol*>(m_sendQueue->objectAtIndex(0));
            // Keeps the request alive through the write, once the send queue has let go of it and
            // even if a reply empties the waiting queue meanwhile.
            request->retain();
            m_sendQueue->removeObjectAtIndex(0);
        }
        if (request->getKind() == MIProtocol::kStopMarker) {
            CCLog("disconnected");
            request->release();
            return;
        }
        {
            // Queued as waiting before the write, because the reply may arrive before writeFrame
            // returns.
            std::lock_guard<std::mutex> lock(m_waitingMutex);
            m_waitingQueue->addObject(request);
        }
        const WriteResult result = writeFrame(link.fd, request);
        if (result != WriteResult::kDone) {
            {
                // Taken back, so that a reply to a later request is not matched to this one.
                std::lock_guard<std::mutex> lock(m_waitingMutex);
                m_waitingQueue->removeObject(request);
            }
            if (result == WriteResult::kFailed) {
                // Part of a frame may be out: the next frame would start mid-stream.
                postEvent(MISocketEvent::kDisconnected, request);
                request->release();
                endConnection(link);
                return;
            }
            // No byte of the frame went out, so the stream is still aligned and the loop goes on
            // with the next request.
            CCLog("send timed out, request dropped");
        }
        request->release();
    }
}

// Writes the whole frame or says how it failed. A time-out counts as harmless only if no byte was
// sent; after a partial frame it is a failure, since the peer would read the next header as
// payload.
MISocket::WriteResult MISocket::writeFrame(int fd, MIProtocol* protocol)
{
    MISocketBuffer* buffer = protocol->getSendBuffer();
    const int32_t length = buffer != nullptr ? buffer->getLength() : 0;
    uint8_t header[kFrameHeaderSize];
    // The length word also counts the serial's four bytes: a payload of 20 bytes is announced as
    // 24.
    putBigEndian32(header, static_cast<uint32_t>(length) + 4u);
    putBigEndian32(header + 4, static_cast<uint32_t>(getSerial()));

    // One gathered write per frame: the header and every chunk up to the buffer's length.
    std::vector<iovec> parts;
    parts.push_back({header, sizeof header});
    if (buffer != nullptr) {
        for (unsigned int i = 0; i < buffer->getChunkCount(); ++i) {
            MIBuffer* chunk = buffer->getChunk(i);
            // Limits the last chunk to what was written: with a length of 1500, a chunk spanning
            // 1024 to 2048 contributes 476 bytes.
            const int32_t used = std::min(length, chunk->getEnd()) - chunk->getOffset();
            if (used <= 0) break;
            parts.push_back({chunk->getBytes(), static_cast<size_t>(used)});
        }
    }

    // first is the earliest part not yet fully sent; sent counts the bytes of the frame over all
    // calls.
    size_t first = 0;
    size_t sent = 0;
    while (first < parts.size()) {
        msghdr message{};
        message.msg_iov = &parts[first];
        message.msg_iovlen = std::min(parts.size() - first, kMaxIovecsPerCall);
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE could
        // end the process.
        ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            const bool timedOut = errno == EAGAIN || errno == EWOULDBLOCK || errno == ETIMEDOUT;
            return timedOut && sent == 0 ? WriteResult::kTimedOutBeforeStart : WriteResult::kFailed;
        }
        if (n == 0) return WriteResult::kFailed;
        CCLog("Send %zd bytes", n);
        sent += static_cast<size_t>(n);
        // Steps over what the call took. If 50 bytes went out of an 8-byte header and a 100-byte
        // chunk, the header is done, the chunk's start moves on by 42 and 58 bytes remain for the
        // next call.
        while (n > 0) {
            iovec& part = parts[first];
            if (static_cast<size_t>(n) >= part.iov_len) {
                n -= static_cast<ssize_t>(part.iov_len);
                ++first;
            } else {
                part.iov_base = static_cast<uint8_t*>(part.iov_base) + n;
                part.iov_len -= static_cast<size_t>(n);
                n = 0;
            }
        }
    }
    return WriteResult::kDone;
}

void MISocket::receiveThreadMain(const std::shared_ptr<Link>& link)
{
    receiveLoop(link->fd);
    // Nothing that waits can be answered any more.
    clearWaiting();
    postEvent(MISocketEvent::kDisconnected, nullptr);
    // The marker wakes a send thread that waits on an empty queue; endConnection then covers one
    // that is blocked in a write.
    auto* stopMarker = new MIProtocol(MIProtocol::kStopMarker);
    send(stopMarker, false);
    stopMarker->release();
    endConnection(*link);
}

// Returns false when the peer closes or an error occurs, even if part of the bytes had arrived.
bool MISocket::readFully(int fd, uint8_t* to, int32_t count, bool reportProgress)
{
    while (count > 0) {
        const ssize_t n = ::recv(fd, to, static_cast<size_t>(count), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        CCLog("Receive %zd bytes", n);
        // Posted per read, so a large payload reports its progress in pieces; the header is read
        // without reports.
        if (reportProgress) postEvent(MISocketEvent::kBytesReceived, nullptr, static_cast<int32_t>(n));
        to += n;
        count -= static_cast<int32_t>(n);
    }
    return true;
}

// Returning from here ends the connection: receiveThreadMain then clears the waiting queue and
// stops the send side.
void MISocket::receiveLoop(int fd)
{
    for (;;) {
        uint8_t header[kFrameHeaderSize];
        if (!readFully(fd, header, kFrameHeaderSize, false)) return;
        const int32_t length = getBigEndian32(header);
        const int32_t serial = getBigEndian32(header + 4);
        // Wide arithmetic: a hostile length near the int32 limits must not wrap.
        const int64_t payloadLength = int64_t{length} - 4;

        if (payloadLength < 1) {
            // An empty frame can raise the serial but not lower it.
            if (serial > getSerial()) setSerial(serial);
            // Before the event, so a request sent on seeing it is not taken for a keep-alive.
            releaseWaitingKeepAlives();
            postEvent(MISocketEvent::kEmptyFrame, nullptr);
            continue;
        }
        // Checked before the allocation, so the peer's length word cannot demand more memory than
        // the settings allow.
        if (payloadLength > m_settings.maxFrameLength) {
            CCLog("frame of %lld bytes is over the limit", static_cast<long long>(payloadLength));
            return;
        }

        auto* buffer = new MISocketBuffer(static_cast<int32_t>(payloadLength));
        // The payload is read straight into the first chunk, which must therefore hold all of it.
        if (!readFully(fd, buffer->getChunk(0)->getBytes(), static_cast<int32_t>(payloadLength), true)) {
            buffer->release();
            return;
        }
        // The bytes went in behind the buffer's back, so its length has to be set by hand before
        // anything reads it.
        buffer->setLength(static_cast<int32_t>(payloadLength));
        dispatchFrame(buffer, serial);
        buffer->release();
    }
}

// The first payload word tells the kinds apart: zero marks a reply, anything else a push. Reading
// it leaves the buffer at the reply's result word or the push code. After a reply with serial 7
// the next request carries 8; the unsigned addition lets the largest value wrap without signed
// overflow.
void MISocket::dispatchFrame(MISocketBuffer* buffer, int32_t serial)
{
    if (buffer->readInt32() != 0) {
        MIProtocol* push = MIProtocol::createNotify(buffer, m_decoder);
        // Null when there is no decoder or it does not know the code; the frame is then dropped
        // without an event.
        if (push != nullptr) {
            postEvent(MISocketEvent::kProtocolArrived, push);
            push->release();
        }
        return;
    }

    // A reply answers the oldest waiting request; the others will get none.
    MIProtocol* request = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_waitingMutex);
        if (m_waitingQueue->count() > 0) {
            request = static_cast<MIProtocol*>(m_waitingQueue->objectAtIndex(0));
            request->retain();
        }
        m_waitingQueue->removeAllObjects();
    }
    // The serial and the waiting queue are settled before the event, so a request sent as soon
    // as the reply is seen carries the new serial and is not swept away with the old ones.
    setSerial(static_cast<int32_t>(static_cast<uint32_t>(serial) + 1u));
    if (request != nullptr) {
        // The request keeps its own reference to the buffer, so receiveLoop can release its one;
        // the fields are decoded later, when the event is handled.
        request->setReceiveBuffer(buffer);
        postEvent(MISocketEvent::kProtocolArrived, request);
        request->release();
    }
}

void MISocket::releaseWaitingKeepAlives()
{
    // An empty frame answers a keep-alive only; real requests keep waiting for their replies.
    std::lock_guard<std::mutex> lock(m_waitingMutex);
    // Runs backwards so that a removal does not shift entries still to be visited: with three
    // entries i takes 2, 1 and 0, and the test before the decrement stops the unsigned counter at
    // zero.
    for (unsigned int i = m_waitingQueue->count(); i-- > 0;) {
        auto* request = static_cast<MIProtocol*>(m_waitingQueue->objectAtIndex(i));
        if (request->getKind() == MIProtocol::kRequest && request->getCode() == kKeepAliveCode) {
            m_waitingQueue->removeObjectAtIndex(i);
        }
    }
}

// The dropped requests get no events of their own; the single disconnected event stands for them
// all.
void MISocket::clearWaiting()
{
    std::lock_guard<std::mutex> lock(m_waitingMutex);
    m_waitingQueue->removeAllObjects();
}
