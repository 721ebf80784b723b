#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

void appendBigEndian32(LoopbackServer::Bytes& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

int32_t bigEndian32(const uint8_t* in)
{
    return static_cast<int32_t>((uint32_t{in[0]} << 24) | (uint32_t{in[1]} << 16) | (uint32_t{in[2]} << 8) |
                                uint32_t{in[3]});
}

bool writeAll(int fd, const uint8_t* bytes, size_t count)
{
    while (count > 0) {
        const ssize_t n = ::send(fd, bytes, count, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

LoopbackServer::Fields& LoopbackServer::Fields::int32(int32_t value)
{
    appendBigEndian32(m_bytes, static_cast<uint32_t>(value));
    return *this;
}

LoopbackServer::Fields& LoopbackServer::Fields::int64(int64_t value)
{
    const auto bits = static_cast<uint64_t>(value);
    appendBigEndian32(m_bytes, static_cast<uint32_t>(bits >> 32));
    appendBigEndian32(m_bytes, static_cast<uint32_t>(bits));
    return *this;
}

LoopbackServer::Fields& LoopbackServer::Fields::string(const std::string& text)
{
    int32(static_cast<int32_t>(text.size()));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
}

LoopbackServer::Fields& LoopbackServer::Fields::raw(const Bytes& bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

LoopbackServer::LoopbackServer() : LoopbackServer(Options()) {}

LoopbackServer::LoopbackServer(Options options) : m_options(options), m_accepting(options.accepting)
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_listenFd < 0 || m_wakeFd < 0) throw std::runtime_error("loopback server: no descriptor");
    const int on = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (m_options.receiveBufferSize > 0) {
        // Set on the listener so that accepted connections start with the small window.
        ::setsockopt(m_listenFd, SOL_SOCKET, SO_RCVBUF, &m_options.receiveBufferSize,
                     sizeof m_options.receiveBufferSize);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listenFd, m_options.backlog) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("loopback server: cannot listen");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    wake();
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
    Bytes bytes;
    appendBigEndian32(bytes, static_cast<uint32_t>(payload.size() + 4));
    appendBigEndian32(bytes, static_cast<uint32_t>(serial));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

LoopbackServer::Bytes LoopbackServer::replyPayload(const Bytes& fields)
{
    return Fields().int32(0).int32(0).raw(fields).bytes();
}

LoopbackServer::Bytes LoopbackServer::errorPayload(int32_t errorCode, const Bytes& fields)
{
    return Fields().int32(0).int32(1).int32(errorCode).raw(fields).bytes();
}

LoopbackServer::Bytes LoopbackServer::pushPayload(int32_t code, const Bytes& fields)
{
    return Fields().int32(1).int32(code).raw(fields).bytes();
}

void LoopbackServer::sendRaw(Bytes bytes)
{
    queueStep({Step::kWrite, std::move(bytes), {}});
}

void LoopbackServer::emptyFrame(int32_t serial, int32_t length)
{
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
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

bool LoopbackServer::waitForSteps(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] { return m_steps.empty() && !m_stepRunning; });
}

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
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;

        uint64_t drained = 0;
        [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &drained, sizeof drained);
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
    if (n <= 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        closeFd(m_connections[index], false);
        m_connections[index].peerClosed = true;
        m_changed.notify_all();
        return;
    }
    Bytes& inbox = m_connections[index].inbox;
    inbox.insert(inbox.end(), chunk, chunk + n);

    size_t used = 0;
    std::vector<Frame> parsed;
    while (inbox.size() - used >= 8) {
        const uint8_t* head = inbox.data() + used;
        Frame frame;
        frame.connection = index;
        frame.length = bigEndian32(head);
        frame.serial = bigEndian32(head + 4);
        const int64_t payload = int64_t{frame.length} - 4;
        const size_t size = payload < 1 ? 0 : static_cast<size_t>(payload);
        if (inbox.size() - used - 8 < size) break;
        frame.payload.assign(head + 8, head + 8 + size);
        if (size >= 4) frame.code = bigEndian32(frame.payload.data());
        used += 8 + size;
        parsed.push_back(std::move(frame));
    }
    inbox.erase(inbox.begin(), inbox.begin() + static_cast<std::ptrdiff_t>(used));

    for (const Frame& frame : parsed) {
        Responder responder;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_frames.push_back(frame);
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
            target = &m_connections.back();
            if (target->fd < 0) {
                // The latest connection is gone; its steps are dropped.
                m_steps.clear();
                m_changed.notify_all();
                return;
            }
            step = std::move(m_steps.front());
            m_steps.pop_front();
            m_stepRunning = true;
        }
        execute(*target, step);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stepRunning = false;
        m_changed.notify_all();
    }
}

void LoopbackServer::execute(Connection& connection, const Step& step)
{
    switch (step.kind) {
    case Step::kWrite:
        writeAll(connection.fd, step.bytes.data(), step.bytes.size());
        break;
    case Step::kTrickle:
        for (size_t i = 0; i < step.bytes.size(); ++i) {
            if (i > 0) std::this_thread::sleep_for(step.gap);
            if (!writeAll(connection.fd, &step.bytes[i], 1)) break;
        }
        break;
    case Step::kClose:
    case Step::kReset: {
        std::lock_guard<std::mutex> lock(m_mutex);
        closeFd(connection, step.kind == Step::kReset);
        break;
    }
    case Step::kStopReading:
        connection.reading = false;
        break;
    }
}

void LoopbackServer::closeFd(Connection& connection, bool reset)
{
    if (connection.fd < 0) return;
    if (reset) {
        const linger abort{1, 0};
        ::setsockopt(connection.fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    ::close(connection.fd);
    connection.fd = -1;
}
