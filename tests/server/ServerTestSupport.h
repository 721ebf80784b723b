#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/SourceTree.h"
#include "service/GameService.h"
#include "service/ResourceList.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocketBuffer.h"
#include "protocol/push/BrennmarNotifyProtocolHeaderDecoder.h"
#include "loop/ServerLoop.h"
#include "support/TemporaryFolder.h"
#include "wire/LoopbackSocket.h"

// A file of the sample bundle as the server reads it; empty when missing.
inline WireBytes sampleBytes(const std::string& name)
{
    const std::string text =
        TemporaryFolder::read(SourceTree::sampleResources() + name).value_or("");
    return WireBytes(text.begin(), text.end());
}

// The service over the sample bundle, its served server list pointing at the game port, the
// bundle's buildings as every new player's city and counted draws as its random words unless
// given others; without a clock, the system's. Its players are kept in the database file, or in
// memory only.
inline GameService sampleService(int gamePort = 9001, GameService::Clock clock = nullptr,
                                 const std::string& databasePath = ":memory:", GameService::Random random = nullptr)
{
    const std::string list = GameService::serverList(sampleBytes("server_list.xml"), gamePort);
    uint32_t draws = 0;
    if (!random) random = [draws]() mutable { return ++draws; };
    return GameService(
        ResourceList::scan(SourceTree::sampleResources(),
                           {{"server_list.xml", WireBytes(list.begin(), list.end()), ""}}),
        GameService::cityOf(sampleBytes("buildings.xml")), std::move(random), std::move(clock), databasePath);
}

// The loop's limits for a test: the screen tests' client keeps its time on the manual clock and
// sends no keep-alive while a starved machine draws its frames, which has taken over three
// minutes; an idle hour, not the served three minutes, ends a connection here, and one that has
// not asked anything yet.
inline ServerLoop::Limits patientLimits()
{
    ServerLoop::Limits limits;
    limits.idleMs = 3600000;
    limits.firstRequestMs = limits.idleMs;
    return limits;
}

// The service's loop on a thread of its own, listening on a free loopback port until destroyed.
class LocalServerThread
{
public:
    explicit LocalServerThread(GameService& service, ServerLoop::Limits limits = patientLimits())
    {
        m_listenFd = ServerLoop::listen(0, &m_port);
        if (m_listenFd < 0) return;
        m_loop = std::make_unique<ServerLoop>(service, std::vector<int>{m_listenFd}, std::move(limits));
        m_thread = std::thread([this] { m_loop->run(); });
    }
    ~LocalServerThread()
    {
        if (m_loop) {
            m_loop->stop();
            m_thread.join();
        }
        if (m_listenFd >= 0) ::close(m_listenFd);
    }
    LocalServerThread(const LocalServerThread&) = delete;
    LocalServerThread& operator=(const LocalServerThread&) = delete;

    bool listening() const { return m_listenFd >= 0; }
    int port() const { return m_port; }
    ServerLoop& loop() { return *m_loop; }

private:
    int m_port = 0;
    int m_listenFd = -1;
    std::unique_ptr<ServerLoop> m_loop;
    std::thread m_thread;
};

// A push of the server decoded by the client's push table as the socket hands it over (after the
// push marker); null when the client does not know it. The caller releases it.
inline MIProtocol* decodeServerPush(const WireBytes& payload)
{
    if (payload.size() < 4) return nullptr;
    auto* buffer = new MISocketBuffer(static_cast<int32_t>(payload.size()) - 3);
    if (payload.size() > 4) buffer->writeBytes(payload.data() + 4, static_cast<int32_t>(payload.size()) - 4);
    auto* decoder = new BrennmarNotifyProtocolHeaderDecoder();
    MIProtocol* push = MIProtocol::createNotify(buffer, decoder);
    decoder->release();
    if (push != nullptr) push->decode();
    buffer->release();
    return push;
}
