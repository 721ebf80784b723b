/*
 * Takes a request payload, picks the handler by its leading code and returns the reply payload.
 * Players live in one vector and are referred to by index: the session, the username map and the
 * channel map all hold positions in it, which stay valid when the vector grows, unlike pointers.
 * Registering or logging in puts the index in the session, and city requests need it there.
 * Finished building orders come out separately through takeDuePushes, with msUntilNextDue telling
 * the caller how long it can wait. The remaining functions prepare the starting city and the
 * server list from bundle files.
 */
#include "GameService.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "BundleXml.h"
#include "PayloadReader.h"
#include "PlayerRecordWriter.h"
#include "wire/WireFields.h"

namespace {

// Too large for a signed 32-bit integer, so player ids have to be kept and sent as 64-bit values.
// The third player gets 4200000003.
constexpr int64_t kFirstPlayerId = 4200000001LL;

// Login types whose register and login carry a platform user id (type 2 logs in by token only,
// type 3 sends a token beside the id).
bool sendsPlatformUserId(int32_t type)
{
    switch (type) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 14:
        case 15:
        case 16:
        case 17:
        case 20:
        case 22:
            return true;
        default:
            return false;
    }
}

// Holds for registration only: login reads a token after the id for types 9, 10 and 11 as well.
bool sendsToken(int32_t type)
{
    return type == 3;
}

// The type is part of the key, so the same platform id under two login types means two accounts:
// "4:abc" and "5:abc".
std::string channelKey(int32_t type, const std::string& platformUserId)
{
    return std::to_string(type) + ":" + platformUserId;
}

}  // namespace

// The city requests are built from the m_resources member, since the parameter has already been
// moved from. Members are initialised in declaration order, so m_resources must stay declared
// before m_cityRequests.
GameService::GameService(ResourceList resources, City city, Random random, Clock clock)
    : m_resources(std::move(resources)),
      m_city(std::move(city)),
      m_cityRequests(CityRequests::gemItemsOf(m_resources.content("items.xml")),
                     BuildingRules::parse(m_resources.content("buildings.xml"))),
      m_random(std::move(random)),
      m_clock(std::move(clock))
{
    // A clock passed in is kept; without one, time is milliseconds since the system clock's epoch,
    // the unit that order ends and durations use.
    if (!m_clock) {
        m_clock = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    }
}

// Each push is paired with its player's index in m_players, the same number a session holds, so
// the caller can find the connection it belongs to. Orders are completed even for players who are
// not connected.
std::vector<std::pair<size_t, WireBytes>> GameService::takeDuePushes()
{
    std::vector<std::pair<size_t, WireBytes>> pushes;
    const int64_t now = m_clock();
    for (size_t i = 0; i < m_players.size(); ++i) {
        for (WireBytes& push : CityRequests::completeOrders(m_players[i], now))
            pushes.emplace_back(i, std::move(push));
    }
    return pushes;
}

// -1 means no order is running, and 0 that one is already due. With the earliest end at 5000 and
// the clock at 4200 it returns 800.
int64_t GameService::msUntilNextDue() const
{
    int64_t next = -1;
    for (const ServerPlayer& player : m_players) {
        const int64_t end = CityRequests::nextOrderEnd(player);
        if (end != -1 && (next == -1 || end < next)) next = end;
    }
    return next == -1 ? -1 : std::max<int64_t>(0, next - m_clock());
}

WireBytes GameService::answer(const WireBytes& request, ServerSession& session)
{
    PayloadReader in(request);
    const int32_t code = in.int32();
    // An unreadable or zero code gets no reply payload at all, unlike an unknown code, which gets
    // an error.
    if (!in.ok() || code == 0) return {};
    WireBytes reply;
    switch (code) {
        case kQueryResList:
            reply = queryResList(in);
            break;
        case kQueryResFile:
            reply = queryResFile(in);
            break;
        case kRegister:
            reply = registerPlayer(in, session);
            break;
        case kLogin:
            reply = login(in, session);
            break;
        default:
            // A city code sent before registering or logging in gets the same error as an unknown
            // code.
            if (CityRequests::answers(code) && session.player.has_value()) {
                reply = m_cityRequests.answer(code, in, m_players[*session.player], m_clock());
            } else {
                reply = errorPayload(kErrorUnknown, {});
            }
            break;
    }
    // Handlers return an empty payload when their fields run out, and it becomes an error here. A
    // handler must therefore check the reader before it changes anything, because replacing the
    // reply undoes nothing.
    if (!in.ok()) reply = errorPayload(kErrorUnknown, {});
    return reply;
}

// Three outcomes: too old a client gets the version error, a matching digest gets an empty
// success, and any other digest gets the full list. The list travels under an error code, which
// tells the client that its own copy is out of date.
WireBytes GameService::queryResList(PayloadReader& in)
{
    const int32_t version = in.int32();
    // Unused fields still have to be read, since each read moves the reader on to the next field.
    in.int32();  // platform
    in.int32();  // login type
    in.int32();  // language
    const std::string digest = in.string();
    if (!in.ok()) return {};
    if (version < kVersionCode) return errorPayload(kErrorVersion, {});
    if (digest == m_resources.listDigest()) return replyPayload({});
    const std::string& list = m_resources.listDocument();
    return errorPayload(kErrorNewList, WireFields().string(list));
}

WireBytes GameService::queryResFile(PayloadReader& in)
{
    in.int32();  // language
    const ResourceList::File* file = m_resources.file(in.int32());
    if (!in.ok()) return {};
    if (file == nullptr) return errorPayload(kErrorUnknown, {});
    const std::string content(file->content.begin(), file->content.end());
    return replyPayload(WireFields().string(content));
}

// An empty username becomes "guest" and the player id, for example guest4200000001. The returned
// reference is good only until the next player is added, because the vector may move its elements.
ServerPlayer& GameService::addPlayer(const std::string& username)
{
    ServerPlayer player;
    player.id = kFirstPlayerId + static_cast<int64_t>(m_players.size());
    player.username = username.empty() ? "guest" + std::to_string(player.id) : username;
    // Room for two numbers of eight hex digits and the closing zero.
    char password[17];
    std::snprintf(password, sizeof password, "%08x%08x", m_random(), m_random());
    player.password = password;
    player.name = "Lord " + std::to_string(m_players.size() + 1);
    // Cities spread over the map, one per player.
    player.cityRow = static_cast<int32_t>(100 + (m_players.size() * 7) % 300);
    // Rows and columns stay within 100 to 399. The player at index 50 gets 350 % 300 and 650 %
    // 300, so row 150 and column 150. As 7 and 13 share no factor with 300, the first 300 players
    // all get different rows and columns.
    player.cityColumn = static_cast<int32_t>(100 + (m_players.size() * 13) % 300);
    player.buildings = m_city;
    // Has to come before the push: the size is still the new player's index, and the username has
    // not been moved away yet.
    m_byUsername[player.username] = m_players.size();
    m_players.push_back(std::move(player));
    return m_players.back();
}

// Registering again with a known login type and platform id returns to the existing player. Types
// without a platform id get a new player every time.
WireBytes GameService::registerPlayer(PayloadReader& in, ServerSession& session)
{
    in.int32();   // language
    in.int32();   // version
    in.string();  // push registration id
    const int32_t type = in.int32();
    in.string();  // facebook id
    std::string platformUserId;
    if (sendsPlatformUserId(type)) platformUserId = in.string();
    if (sendsToken(type)) in.string();
    if (!in.ok()) return {};

    const std::string key = channelKey(type, platformUserId);
    const auto known = m_byChannelId.find(key);
    // The type is tested here and again before storing, because types without an id would all
    // share a key such as "0:" and end up on one account.
    if (sendsPlatformUserId(type) && known != m_byChannelId.end()) {
        session.player = known->second;
    } else {
        addPlayer("");
        session.player = m_players.size() - 1;
        if (sendsPlatformUserId(type)) m_byChannelId[key] = *session.player;
    }
    return replyPayload(PlayerRecordWriter::write(m_clock(), m_players[*session.player]));
}

// How many fields follow depends on the Facebook flag, the relogin flag and the login type, so
// each branch must read exactly what the client sends for it. Branches that find no account leave
// `player` empty and share the missing-account error below.
WireBytes GameService::login(PayloadReader& in, ServerSession& session)
{
    in.int32();   // language
    in.int32();   // version
    in.string();  // push registration id
    const int32_t type = in.int32();
    const bool facebook = in.int32() != 0;
    const bool relogin = in.int32() != 0;
    in.int32();  // server id
    std::optional<size_t> player;
    std::string platformUserId;
    if (facebook) {
        in.string();  // no facebook accounts here
    } else if (relogin || type < 2) {
        // A relogin uses username and password whatever the login type, so a player first
        // registered through a platform comes back with the credentials made in addPlayer.
        const std::string username = in.string();
        const std::string password = in.string();
        if (relogin) in.int32();  // rated flag
        // Checked before the lookup, so that a request cut short is not answered as a missing
        // account.
        if (!in.ok()) return {};
        const auto known = m_byUsername.find(username);
        if (known == m_byUsername.end()) return errorPayload(kErrorMissing, {});
        if (m_players[known->second].password != password) return errorPayload(kErrorPassword, {});
        player = known->second;
    } else if (type == 2) {
        in.string();  // token only: no id to find the account by
    } else if (sendsPlatformUserId(type)) {
        platformUserId = in.string();
        if (type == 3 || type == 9 || type == 10 || type == 11) in.string();  // token
        const auto known = m_byChannelId.find(channelKey(type, platformUserId));
        if (known != m_byChannelId.end()) player = known->second;
    }
    if (!in.ok()) return {};
    if (!player.has_value()) {
        // The client stores the id that comes with a missing account of these types.
        if (type == 2 || type == 8) return errorPayload(kErrorMissing, WireFields().string(platformUserId));
        return errorPayload(kErrorMissing, {});
    }
    // Set only once the account is found, so a failed login leaves the session with the player it
    // had.
    session.player = player;
    WireFields reply;
    reply.raw(PlayerRecordWriter::write(m_clock(), m_players[*player]));
    if (!relogin && type == 2) reply.string(platformUserId);
    // The trailing field belongs to the relogin layout alone; a plain login ends without it.
    if (relogin) reply.int32(0);  // no rewards while away
    return replyPayload(reply);
}

// Every building with a readable id starts at level 1, in file order. A file that cannot be parsed
// gives an empty city, and levelUp then refuses every building.
GameService::City GameService::cityOf(const WireBytes& buildingsFile)
{
    City city;
    TiXmlDocument document;
    const TiXmlElement* root = parseBundleXml(buildingsFile, document);
    if (root == nullptr) return city;
    for (const TiXmlElement* e = root->FirstChildElement("building"); e != nullptr;
         e = e->NextSiblingElement("building")) {
        int id = 0;
        if (e->QueryIntAttribute("id", &id) == TIXML_SUCCESS) city.emplace_back(id, 1);
    }
    return city;
}

namespace {

// Entries can be nested, so it calls itself on each one to reach every depth. Address and port are
// overwritten whether or not they were set.
void pointAt(TiXmlElement* parent, int gamePort)
{
    for (TiXmlElement* e = parent->FirstChildElement("server_info"); e != nullptr;
         e = e->NextSiblingElement("server_info")) {
        e->SetAttribute("ip", "127.0.0.1");
        e->SetAttribute("port", gamePort);
        pointAt(e, gamePort);
    }
}

void collectPorts(const TiXmlElement* parent, std::vector<int>& ports)
{
    for (const TiXmlElement* e = parent->FirstChildElement("server_info"); e != nullptr;
         e = e->NextSiblingElement("server_info")) {
        int port = 0;
        const char* ip = e->Attribute("ip");
        if (ip != nullptr && std::string(ip) == "127.0.0.1" &&
            e->QueryIntAttribute("port", &port) == TIXML_SUCCESS && port > 0 && port < 65536 &&
            std::find(ports.begin(), ports.end(), port) == ports.end())
            ports.push_back(port);
        collectPorts(e, ports);
    }
}

}  // namespace

// Keeps the bundle's list with its other attributes and changes only where its servers point. If
// the list cannot be parsed, or has no server_info directly under the root, a list with one local
// server is returned instead.
std::string GameService::serverList(const WireBytes& bundleList, int gamePort)
{
    TiXmlDocument document;
    TiXmlElement* root = parseBundleXml(bundleList, document);
    if (root == nullptr || root->FirstChildElement("server_info") == nullptr) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<server_list>\n"
               "  <server_info id=\"1\" name=\"Brennmar local\" ip=\"127.0.0.1\" port=\"" +
               std::to_string(gamePort) + "\" recommend_type=\"new\"/>\n</server_list>\n";
    }
    pointAt(root, gamePort);
    TiXmlPrinter printer;
    // Prints the whole document, not just the root; the edits show because root points into that
    // same tree.
    document.Accept(&printer);
    return printer.CStr();
}

// Gives an empty result for a list that cannot be parsed, the same as for one that names no local
// server.
std::vector<int> GameService::localPorts(const WireBytes& list)
{
    std::vector<int> ports;
    TiXmlDocument document;
    if (const TiXmlElement* root = parseBundleXml(list, document)) collectPorts(root, ports);
    return ports;
}
