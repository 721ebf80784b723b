#pragma once

#include <functional>
#include <string>

#include "SocketServerTest.h"
#include "service/ServerStore.h"

// A player registered on a stored server, whose saved state a test may change while the server
// is down (the shop's prices need more gold than a new player has).
class ShopServerTest : public SocketServerTest
{
protected:
    Player* begin(const std::string& platformUserId)
    {
        start();
        m_login = platformUserId;
        return logIn(channelRegister(platformUserId));
    }

    // Stops the server, changes the saved player, starts it again and logs back in.
    Player* changeStored(const std::function<void(ServerPlayer&)>& change)
    {
        stop();
        {
            ServerStore store(database);
            std::vector<ServerPlayer> players = store.load();
            EXPECT_EQ(players.size(), 1u);
            if (players.size() == 1) {
                change(players[0]);
                EXPECT_TRUE(store.save(players[0]));
            }
        }
        start();
        return logIn(channelLogin(m_login));
    }

    // The error code of a decoded reply, 0 on success; -1 when it did not decode whole.
    int32_t answer(MIProtocol* request, const Wire& bytes)
    {
        const bool whole = exchange(request, bytes);
        const int32_t code = !whole ? -1 : request->getResult() == 0 ? 0 : request->getErrorCode();
        return code;
    }

private:
    std::string m_login;
};
