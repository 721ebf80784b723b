#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ServerSocketClient.h"
#include "ServerTestSupport.h"
#include "framework/net/MISocketBuffer.h"
#include "game/data/DataTestSupport.h"
#include "game/data/SampleGameData.h"
#include "game/model/ModelTestSupport.h"
#include "model/Player.h"
#include "model/orders/PendingOrder.h"

// The push registration id of the installation that signs in with the platform account: the
// secret its account is bound to on the server.
inline std::string installationOf(const std::string& platformUserId)
{
    return "push-" + platformUserId;
}

inline Wire channelRegister(const std::string& platformUserId)
{
    return Wire()
        .i32(40001)
        .i32(2)
        .i32(2)
        .str(installationOf(platformUserId))
        .i32(20)
        .str("")
        .str(platformUserId);
}

inline Wire channelLogin(const std::string& platformUserId)
{
    return Wire()
        .i32(40002)
        .i32(2)
        .i32(2)
        .str(installationOf(platformUserId))
        .i32(20)
        .i32(0)
        .i32(0)
        .i32(1)
        .str(platformUserId);
}

// A receive buffer of the payload's bytes from `from` on, as the socket hands them over.
inline MISocketBuffer* receiveBufferOf(const WireBytes& payload, size_t from)
{
    const auto size = static_cast<int32_t>(payload.size() - from);
    auto* buffer = new MISocketBuffer(size + 1);
    if (size > 0) buffer->writeBytes(payload.data() + from, size);
    return buffer;
}

inline Wire levelUpRequest(int32_t building)
{
    return Wire().i32(40501).i32(building);
}

// The service over a database file, served on a thread of its own until destroyed; with
// `neighbours`, seeded as the server's executable seeds it before serving.
struct StoredServer
{
    StoredServer(const std::string& database, GameService::Clock clock, bool neighbours = false,
                 GameService::Random random = nullptr)
        : service(sampleService(9001, std::move(clock), database, std::move(random))),
          seeded(neighbours && service.seedNeighbours()),
          thread(service)
    {
    }
    GameService service;
    bool seeded;
    LocalServerThread thread;
};

// A client on a bare socket against a service over a database file in a fresh folder, served on
// a thread and restarted at will.
class SocketServerTest : public ModelTest
{
protected:
    void start(bool neighbours = false)
    {
        m_server.reset();
        uint32_t counted = 0;
        m_server = std::make_unique<StoredServer>(database, [this] { return serverNow.load(); }, neighbours,
                                                  [this, counted]() mutable {
                                                      const int64_t drawn = serverDraw.load();
                                                      return drawn >= 0 ? static_cast<uint32_t>(drawn) : ++counted;
                                                  });
        ASSERT_TRUE(m_server->service.storeOk()) << m_server->service.storeError();
        ASSERT_TRUE(m_server->thread.listening());
        client = std::make_unique<ServerSocketClient>(m_server->thread.port());
        ASSERT_TRUE(client->connected());
    }
    void stop()
    {
        client.reset();
        m_server.reset();
    }

    // The record of a register or login reply, read by the client's reader into the current
    // player; null when the reply failed.
    Player* logIn(const Wire& request, ServerSocketClient* via = nullptr)
    {
        const std::optional<WireBytes> reply = (via != nullptr ? via : client.get())->exchange(request.bytes());
        if (!reply || reply->size() < 8 || readBigEndian32(reply->data() + 4) != 0) return nullptr;
        MISocketBuffer* buffer = receiveBufferOf(*reply, 8);
        Player* player = Player::create();
        const bool read = player->readFromBuffer(buffer);
        buffer->release();
        Player::setSharedPlayer(player);
        player->release();
        return read ? player : nullptr;
    }

    // The client's request sent as the independent writer lays it out, its reply decoded by the
    // request as the socket hands it over. False when no reply came or bytes were left.
    bool exchange(MIProtocol* request, const Wire& bytes, ServerSocketClient* via = nullptr)
    {
        const std::optional<WireBytes> reply = (via != nullptr ? via : client.get())->exchange(bytes.bytes());
        if (!reply || reply->size() < 4) return false;
        MISocketBuffer* buffer = receiveBufferOf(*reply, 4);
        request->setReceiveBuffer(buffer);
        buffer->release();
        request->decode();
        return !request->getReceiveBuffer()->isOverrun() && request->getReceiveBuffer()->getRemaining() == 0;
    }

    // The request exchanged and released: 0 when it succeeded, its error code when refused, -1
    // when no whole reply came.
    int32_t send(MIProtocol* request, const Wire& bytes)
    {
        const bool whole = exchange(request, bytes);
        const int32_t code = !whole ? -1 : request->getResult() == 0 ? 0 : request->getErrorCode();
        request->release();
        return code;
    }

    // Moves the server's clock on, wakes its loop with a query and checks that the first push it
    // sent is an order's completion that the client reads whole (and applies to its player).
    void expectCompletionAfter(int64_t ms)
    {
        serverNow += ms;
        ASSERT_TRUE(client->exchange(Wire().i32(40515).bytes()).has_value());
        const std::optional<WireBytes> push = client->pushes().empty() ? client->next() : client->pushes().front();
        ASSERT_TRUE(push.has_value());
        MIProtocol* complete = decodeServerPush(*push);
        ASSERT_NE(complete, nullptr);
        EXPECT_EQ(complete->getCode(), 51002);
        EXPECT_EQ(complete->getReceiveBuffer()->getRemaining(), 0);
        complete->release();
    }

    int port() const { return m_server->thread.port(); }
    // Whether the last start seeded the server's neighbours.
    bool seeded() const { return m_server->seeded; }
    // The running service, for state a test scripts between requests.
    GameService& service() { return m_server->service; }

    SampleGameData data;
    CapturedLog quiet;
    TemporaryFolder folder;
    std::string database = folder.file("players.sqlite");
    std::atomic<int64_t> serverNow{7000000};
    // What every draw of the server's random source gives while set; counted draws while -1.
    std::atomic<int64_t> serverDraw{-1};
    std::unique_ptr<ServerSocketClient> client;

private:
    std::unique_ptr<StoredServer> m_server;
};
