#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "wire/WireFrames.h"

class GameService;
class PayloadReader;
struct ServerPlayer;
struct ServerSession;

// What a request's handler works with: the service's state, the asking connection, the fields
// after the code and the server's time in ms.
struct RequestContext
{
    GameService& service;
    ServerSession& session;
    PayloadReader& in;
    int64_t now;
    // The session's player; only handlers registered as needing a login may ask for it.
    ServerPlayer& player() const;
};

// The handler of each request code, filled by one function per message family.
class RequestTable
{
public:
    // The reply payload; empty when the request's fields ran short.
    using Handler = WireBytes (*)(RequestContext& context);
    enum class Access
    {
        Anyone,  // the update server's and the account's requests
        Player,  // only once the connection has logged in
    };
    struct Entry
    {
        Handler handler = nullptr;
        Access access = Access::Player;
        bool changesPlayer = false;  // the session's player is saved after it
    };

    // Aborts when the code has a handler already.
    void add(int32_t code, Handler handler, Access access, bool changesPlayer);
    // Null for a code no family registered.
    const Entry* find(int32_t code) const;
    // Every registered code, ascending.
    std::vector<int32_t> codes() const;

private:
    std::map<int32_t, Entry> m_entries;
};

// The families, each in its own file.
void addAccountRequests(RequestTable& table);
void addCityRequests(RequestTable& table);
void addOrderRequests(RequestTable& table);
void addChatRequests(RequestTable& table);
void addTroopRequests(RequestTable& table);
void addResearchRequests(RequestTable& table);
void addLeafRequests(RequestTable& table);
void addMapRequests(RequestTable& table);
void addMarchRequests(RequestTable& table);
void addArmyRequests(RequestTable& table);
void addSettingsRequests(RequestTable& table);
void addMailRequests(RequestTable& table);
void addContactRequests(RequestTable& table);
void addCombatRequests(RequestTable& table);
void addHeroRequests(RequestTable& table);
void addItemRequests(RequestTable& table);
void addPrisonerRequests(RequestTable& table);
void addQuestRequests(RequestTable& table);
void addPlayerRequests(RequestTable& table);
void addWonderRequests(RequestTable& table);
void addGearRequests(RequestTable& table);
void addShopRequests(RequestTable& table);
void addCasinoRequests(RequestTable& table);
void addWorkerRequests(RequestTable& table);
void addRallyRequests(RequestTable& table);
void addAllianceRequests(RequestTable& table);
