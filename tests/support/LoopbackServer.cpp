/*
 * Runs a scriptable TCP peer on one thread: run() polls the listening socket, the connections and
 * an eventfd, and in each pass accepts, reads, then plays queued steps. Queueing a step,
 * startAccepting() and the destructor change state under m_mutex and then call wake(), because
 * poll() has no time-out. Received bytes gather in a connection's inbox, are cut into frames, kept
 * in m_frames and handed to the responder, whose own steps play later in the same pass. The
 * waitFor methods sleep on m_changed, which the server thread signals.
 */
#include "support/LoopbackServer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "wire/LoopbackSocket.h"

LoopbackServer::LoopbackServer() : LoopbackServer(Options()) {}

LoopbackServer::LoopbackServer(Options options) : m_options(options), m_accepting(options.accepting)
{
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Port 0 lets the system pick a free port, which comes back in m_port.
    m_listenFd = LoopbackSocket::listen(0, m_options.backlog, m_options.receiveBufferSize, &m_port);
    if (m_listenFd < 0 || m_wakeFd < 0) throw std::runtime_error("loopback server: cannot listen");
    // Started last, since run() uses both descriptors from its first pass.
    m_thread = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    wake();
    // The thread must be gone before the descriptors close, as it polls them without a lock. A
    // step already playing is finished first.
    m_thread.join();
    for (Connection& connection : m_connections) closeFd(connection, false);
    ::close(m_listenFd);
    ::close(m_wakeFd);
}

void LoopbackServer::setResponder(Responder responder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_responder = std::move(responder);
}

// Clients that connected earlier have been waiting in the listen backlog; run() takes one per
// pass.
void LoopbackServer::startAccepting()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_accepting = true;
    }
    wake();
}

LoopbackServer::Bytes LoopbackServer::frame(int32_t serial, const Bytes& payload)
{
    return frameBytes(serial, payload);
}

LoopbackServer::Bytes LoopbackServer::replyPayload(const Bytes& fields)
{
    // The leading :: reaches the free function; the bare name would find this member and recurse.
    return ::replyPayload(fields);
}

LoopbackServer::Bytes LoopbackServer::errorPayload(int32_t errorCode, const Bytes& fields)
{
    return ::errorPayload(errorCode, fields);
}

LoopbackServer::Bytes LoopbackServer::pushPayload(int32_t code, const Bytes& fields)
{
    return ::pushPayload(code, fields);
}

void LoopbackServer::sendRaw(Bytes bytes)
{
    queueStep({Step::kWrite, std::move(bytes), {}});
}

void LoopbackServer::emptyFrame(int32_t serial, int32_t length)
{
    // Eight bytes go out whatever the length says, as the length counts the serial's four: 4 is a
    // well-formed empty frame, and -1 goes out as FF FF FF FF.
    Bytes bytes;
    appendBigEndian32(bytes, static_cast<uint32_t>(length));
    appendBigEndian32(bytes, static_cast<uint32_t>(serial));
    sendRaw(std::move(bytes));
}

void LoopbackServer::trickle(Bytes bytes, std::chrono::microseconds gap)
{
    queueStep({Step::kTrickle, std::move(bytes), gap});
}

void LoopbackServer::closeAfter(Bytes bytes, size_t n)
{
    // The min keeps resize() from padding with zeros when n exceeds the size.
    bytes.resize(std::min(n, bytes.size()));
    sendRaw(std::move(bytes));
    closeConnection();
}

void LoopbackServer::closeConnection()
{
    queueStep({Step::kClose, {}, {}});
}

void LoopbackServer::resetConnection()
{
    queueStep({Step::kReset, {}, {}});
}

void LoopbackServer::stopReading()
{
    queueStep({Step::kStopReading, {}, {}});
}

void LoopbackServer::queueStep(Step step)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_steps.push_back(std::move(step));
    }
    wake();
}

void LoopbackServer::wake()
{
    // The eventfd adds up what is written, so several wakes before the next read end in a single
    // pass.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

// True also when the steps were dropped because the latest connection had closed; false on
// time-out.
bool LoopbackServer::waitForSteps(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] { return m_steps.empty() && !m_stepRunning; });
}

// Counts frames of all connections since the start, as m_frames is not emptied between waits.
bool LoopbackServer::waitForFrames(size_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_frames.size() >= count; });
}

bool LoopbackServer::waitForConnections(int count, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return static_cast<int>(m_connections.size()) >= count; });
}

bool LoopbackServer::waitForPeerClosed(int connection, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // An index not connected yet just keeps waiting. The server's own close or reset does not set
    // peerClosed.
    return m_changed.wait_for(lock, timeout, [&] {
        return connection < static_cast<int>(m_connections.size()) && m_connections[connection].peerClosed;
    });
}

std::vector<LoopbackServer::Frame> LoopbackServer::frames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

int LoopbackServer::connectionCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_connections.size());
}

void LoopbackServer::run()
{
    for (;;) {
        std::vector<pollfd> fds;
        std::vector<int> indices;
        bool accepting;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stop) return;
            // One copy serves the whole pass: the layout of fds depends on it, and
            // startAccepting() may change the member meanwhile.
            accepting = m_accepting;
        }
        fds.push_back({m_wakeFd, POLLIN, 0});
        if (accepting) fds.push_back({m_listenFd, POLLIN, 0});
        for (size_t i = 0; i < m_connections.size(); ++i) {
            if (m_connections[i].fd >= 0 && m_connections[i].reading) {
                fds.push_back({m_connections[i].fd, POLLIN, 0});
                indices.push_back(static_cast<int>(i));
            }
        }
        // After an interrupted poll() the revents are still 0, so the pass only plays steps.
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;

        uint64_t drained = 0;
        [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &drained, sizeof drained);
        // Slot 0 is the wake descriptor. When accepting, with connections 0 and 2 being read, fds
        // holds wake, listen, 0, 2 and next ends at 2, so fds[3] belongs to indices[1], connection
        // 2.
        size_t next = 1;
        if (accepting) {
            if (fds[next].revents != 0) acceptOne();
            ++next;
        }
        for (size_t i = 0; i < indices.size(); ++i) {
            if (fds[next + i].revents != 0) readFrom(indices[i]);
        }
        runSteps();
    }
}

void LoopbackServer::acceptOne()
{
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    Connection connection;
    connection.fd = fd;
    m_connections.push_back(std::move(connection));
    m_changed.notify_all();
}

void LoopbackServer::readFrom(int index)
{
    uint8_t chunk[64 * 1024];
    const ssize_t n = ::recv(m_connections[index].fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    // Zero is an orderly end; other errors, such as a reset, count as the peer's end too.
    if (n <= 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        closeFd(m_connections[index], false);
        m_connections[index].peerClosed = true;
        m_changed.notify_all();
        return;
    }
    Bytes& inbox = m_connections[index].inbox;
    // TCP may split a frame over several reads, so the bytes stay with their connection.
    inbox.insert(inbox.end(), chunk, chunk + n);

    const std::vector<Frame> parsed = takeFrames(inbox, index);

    for (const Frame& frame : parsed) {
        Responder responder;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_frames.push_back(frame);
            // Copied so that it runs without the lock: a responder that queues a step takes
            // m_mutex itself and would deadlock.
            responder = m_responder;
            m_changed.notify_all();
        }
        if (responder) responder(*this, frame);
    }
}

void LoopbackServer::runSteps()
{
    for (;;) {
        Step step;
        Connection* target = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_steps.empty() || m_connections.empty()) return;
            // The pointer stays valid without the lock, since only this thread adds connections,
            // and not while steps play.
            target = &m_connections.back();
            if (target->fd < 0) {
                // The latest connection is gone; its steps are dropped.
                m_steps.clear();
                m_changed.notify_all();
                return;
            }
            step = std::move(m_steps.front());
            m_steps.pop_front();
            // Keeps waitForSteps() waiting for a step that has left the queue but is not finished.
            m_stepRunning = true;
        }
        execute(*target, step);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stepRunning = false;
        m_changed.notify_all();
    }
}

// Called with m_mutex free, because closing takes it.
void LoopbackServer::execute(Connection& connection, const Step& step)
{
    switch (step.kind) {
    case Step::kWrite:
        LoopbackSocket::writeAll(connection.fd, step.bytes.data(), step.bytes.size());
        break;
    case Step::kTrickle:
        // Pauses fall between bytes only: 100 bytes with a 1 ms gap take at least 99 ms, during
        // which nothing is accepted or read.
        for (size_t i = 0; i < step.bytes.size(); ++i) {
            if (i > 0) std::this_thread::sleep_for(step.gap);
            if (!LoopbackSocket::writeAll(connection.fd, &step.bytes[i], 1)) break;
        }
        break;
    case Step::kClose:
    case Step::kReset: {
        std::lock_guard<std::mutex> lock(m_mutex);
        closeFd(connection, step.kind == Step::kReset);
        break;
    }
    case Step::kStopReading:
        // From the next pass poll() leaves this connection out, so the peer's end goes unnoticed
        // too, while writes still work.
        connection.reading = false;
        break;
    }
}

void LoopbackServer::closeFd(Connection& connection, bool reset)
{
    if (connection.fd < 0) return;
    if (reset) {
        // Lingering on with zero seconds makes close() discard unsent data and send a reset.
        const linger abort{1, 0};
        ::setsockopt(connection.fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    ::close(connection.fd);
    // Marks the slot as closed but keeps it, so connection indices stay stable and a second call
    // does nothing.
    connection.fd = -1;
}
