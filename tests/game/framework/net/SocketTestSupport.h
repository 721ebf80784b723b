#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "support/Patience.h"
#include "framework/net/MINotifyProtocolHeaderDecoder.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocket.h"
#include "framework/net/MISocketBuffer.h"
#include "framework/net/MISocketEvent.h"
#include "support/LoopbackServer.h"

// A request that writes its code and then the given field bytes.
class TestRequest : public MIProtocol
{
public:
    explicit TestRequest(int32_t code, LoopbackServer::Bytes fields = {}) : MIProtocol(kRequest), m_fields(std::move(fields))
    {
        setCode(code);
    }
    void encode() override
    {
        MIProtocol::encode();
        getSendBuffer()->writeBytes(m_fields.data(), static_cast<int32_t>(m_fields.size()));
    }

private:
    LoopbackServer::Bytes m_fields;
};

class TestPush : public MIProtocol
{
public:
    TestPush(int32_t code, MISocketBuffer* buffer) : MIProtocol(kPush)
    {
        setCode(code);
        setReceiveBuffer(buffer);
    }
};

// Knows the push codes it is given; counts itself out when destroyed.
class TestDecoder : public MINotifyProtocolHeaderDecoder
{
public:
    explicit TestDecoder(std::set<int32_t> codes = {51000}, std::function<void()> onDestroy = {})
        : m_codes(std::move(codes)), m_onDestroy(std::move(onDestroy))
    {
    }
    ~TestDecoder() override
    {
        if (m_onDestroy) m_onDestroy();
    }
    MIProtocol* createNotify(int32_t code, MISocketBuffer* buffer) override
    {
        return m_codes.count(code) != 0 ? new TestPush(code, buffer) : nullptr;
    }

private:
    std::set<int32_t> m_codes;
    std::function<void()> m_onDestroy;
};

// Whether the condition comes true within the time-out; for counts that a socket thread changes
// just after the event that shows its work. Generous: a sanitizer build on a busy machine runs a
// screen's whole exchange inside it, and a condition that holds returns at once.
inline bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kPatience)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The events a socket posted, taken from its queue as the main thread would.
class EventLog
{
public:
    EventLog() = default;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    ~EventLog() { clear(); }

    void drain(MISocket* socket)
    {
        while (MISocketEvent* event = socket->popEvent()) m_events.push_back(event);
    }

    // Drains until the predicate holds or the time-out passes; polls in short steps.
    bool waitFor(MISocket* socket, const std::function<bool(const EventLog&)>& done,
                 std::chrono::milliseconds timeout = kPatience)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            drain(socket);
            if (done(*this)) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    bool waitForType(MISocket* socket, int32_t type, size_t count = 1,
                     std::chrono::milliseconds timeout = kPatience)
    {
        return waitFor(socket, [&](const EventLog& log) { return log.count(type) >= count; }, timeout);
    }

    size_t count(int32_t type) const
    {
        size_t n = 0;
        for (MISocketEvent* event : m_events) n += event->getType() == type ? 1 : 0;
        return n;
    }
    std::vector<MISocketEvent*> ofType(int32_t type) const
    {
        std::vector<MISocketEvent*> found;
        for (MISocketEvent* event : m_events) {
            if (event->getType() == type) found.push_back(event);
        }
        return found;
    }
    const std::vector<MISocketEvent*>& all() const { return m_events; }
    std::vector<int32_t> types() const
    {
        std::vector<int32_t> found;
        for (MISocketEvent* event : m_events) found.push_back(event->getType());
        return found;
    }
    void clear()
    {
        for (MISocketEvent* event : m_events) event->release();
        m_events.clear();
    }

private:
    std::vector<MISocketEvent*> m_events;
};
