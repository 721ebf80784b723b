#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "SocketServerTest.h"

// A socket server test that can change the stored players between runs: the server stops, a
// service of its own over the same database makes the change and saves it, and the server starts
// again (the client must log in anew).
class StoredPlayerTest : public SocketServerTest
{
protected:
    void offline(const std::function<void(GameService&)>& change)
    {
        stop();
        {
            GameService service = sampleService(9001, [this] { return serverNow.load(); }, database);
            ASSERT_TRUE(service.storeOk()) << service.storeError();
            change(service);
        }
        start();
    }

    // Changes one stored player, found by its id, and saves it.
    void changePlayer(int64_t id, const std::function<void(ServerPlayer&)>& change)
    {
        offline([&](GameService& service) {
            const int64_t index = service.findPlayerId(id);
            ASSERT_GE(index, 0);
            change(service.player(static_cast<size_t>(index)));
            service.savePlayer(static_cast<size_t>(index));
        });
    }

    // The error code of a decoded reply, 0 for a success.
    static int32_t errorOf(MIProtocol* reply) { return reply->getResult() == 0 ? 0 : reply->getErrorCode(); }
};
