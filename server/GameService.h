#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CityRequests.h"
#include "ResourceList.h"
#include "ServerPlayer.h"
#include "ServerSession.h"
#include "wire/WireFrames.h"

// The local game and update server's answers, one request payload at a time: the resource list
// and its files, register and login, and the keep-alive. A test double, not a game server: the
// players live in memory. The city's requests are answered for the player the connection logged
// in; every other request is answered "error_unknown".
class GameService
{
public:
    static constexpr int32_t kQueryResList = 30001;
    static constexpr int32_t kQueryResFile = 30002;
    static constexpr int32_t kRegister = 40001;
    static constexpr int32_t kLogin = 40002;
    static constexpr int32_t kErrorUnknown = 20004;
    static constexpr int32_t kErrorNewList = 20005;
    static constexpr int32_t kErrorMissing = 20009;
    static constexpr int32_t kErrorPassword = 20010;
    static constexpr int32_t kErrorVersion = 20014;
    static constexpr int32_t kVersionCode = 2;

    // Random words for the passwords of new own accounts.
    using Random = std::function<uint32_t()>;
    // The server's time in ms; orders end by it.
    using Clock = std::function<int64_t()>;
    using City = std::vector<std::pair<int32_t, int32_t>>;

    // The bundle's "buildings.xml" and "items.xml" among the resources give the level-up rules
    // and the gem merchant's offers. Without a clock the system's is used.
    GameService(ResourceList resources, City city, Random random, Clock clock = nullptr);

    // The payload of the answer to a request payload of a connection; empty for the keep-alive,
    // whose answer is a frame without payload. Register and login set the session's player.
    WireBytes answer(const WireBytes& request, ServerSession& session);

    // Every building of a buildings file at level 1, in file order; empty when it cannot be read.
    static City cityOf(const WireBytes& buildingsFile);
    // The bundle's server list with every server (merged ones too) at this server's game port;
    // one server of id 1 when the bundle has no readable list.
    static std::string serverList(const WireBytes& bundleList, int gamePort);
    // The ports of the servers on 127.0.0.1 in a server list, each once, in file order.
    static std::vector<int> localPorts(const WireBytes& list);

    // Completes the orders that have ended and returns each push that tells it, with the index
    // of the player it is for.
    std::vector<std::pair<size_t, WireBytes>> takeDuePushes();
    // Milliseconds until the next order ends (0 when one is due); -1 without orders.
    int64_t msUntilNextDue() const;

    const ResourceList& resources() const { return m_resources; }
    size_t playerCount() const { return m_players.size(); }

private:
    WireBytes queryResList(class PayloadReader& in);
    WireBytes queryResFile(PayloadReader& in);
    WireBytes registerPlayer(PayloadReader& in, ServerSession& session);
    WireBytes login(PayloadReader& in, ServerSession& session);
    ServerPlayer& addPlayer(const std::string& username);

    ResourceList m_resources;
    City m_city;
    CityRequests m_cityRequests;
    Random m_random;
    Clock m_clock;
    std::vector<ServerPlayer> m_players;
    std::map<std::string, size_t> m_byUsername;
    std::map<std::string, size_t> m_byChannelId;  // "login type:platform user id"
};
