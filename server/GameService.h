#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ResourceList.h"
#include "ServerPlayer.h"
#include "wire/WireFrames.h"

// The local game and update server's answers, one request payload at a time: the resource list
// and its files, register and login, and the keep-alive. A test double, not a game server: the
// players live in memory, every other request is answered "error_unknown".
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
    using City = std::vector<std::pair<int32_t, int32_t>>;

    GameService(ResourceList resources, City city, Random random);

    // The payload of the answer to a request payload; empty for the keep-alive, whose answer is
    // a frame without payload.
    WireBytes answer(const WireBytes& request);

    // Every building of a buildings file at level 1, in file order; empty when it cannot be read.
    static City cityOf(const WireBytes& buildingsFile);
    // The bundle's server list with every server (merged ones too) at this server's game port;
    // one server of id 1 when the bundle has no readable list.
    static std::string serverList(const WireBytes& bundleList, int gamePort);
    // The ports of the servers on 127.0.0.1 in a server list, each once, in file order.
    static std::vector<int> localPorts(const WireBytes& list);

    const ResourceList& resources() const { return m_resources; }
    size_t playerCount() const { return m_players.size(); }

private:
    WireBytes queryResList(class PayloadReader& in);
    WireBytes queryResFile(PayloadReader& in);
    WireBytes registerPlayer(PayloadReader& in);
    WireBytes login(PayloadReader& in);
    ServerPlayer& addPlayer(const std::string& username);

    ResourceList m_resources;
    City m_city;
    Random m_random;
    std::vector<ServerPlayer> m_players;
    std::map<std::string, size_t> m_byUsername;
    std::map<std::string, size_t> m_byChannelId;  // "login type:platform user id"
};
