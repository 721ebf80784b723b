#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/HeroRules.h"
#include "alliance/PlayerPower.h"
#include "alliance/ServerAlliances.h"
#include "army/MarchRules.h"
#include "city/BuildingRules.h"
#include "city/ServerProduction.h"
#include "city/ServerWonder.h"
#include "items/ShopRules.h"
#include "loop/ServerSession.h"
#include "map/ServerWorldMap.h"
#include "quests/QuestCatalogue.h"
#include "service/RequestTable.h"
#include "service/ResourceList.h"
#include "service/ServerPlayer.h"
#include "service/ServerStore.h"
#include "troops/TroopRules.h"
#include "wire/WireFrames.h"

// The local game and update server's answers, one request payload at a time. Each message
// family registers its requests in one table; a request of an unknown code, or one that needs
// a player from a connection that has not logged in, gets the failure reply. Players are kept
// in the store and saved after every request that changes them.
class GameService
{
public:
    static constexpr int32_t kVersionCode = 2;

    // Random words for the passwords of new own accounts.
    using Random = std::function<uint32_t()>;
    // The server's time in ms; orders end by it.
    using Clock = std::function<int64_t()>;
    using City = std::vector<std::pair<int32_t, int32_t>>;

    // The bundle's "buildings.xml", "researches.xml", "troops.xml", "items.xml",
    // "chat_channels.xml" and "gamedata.xml" among the resources give the level-up and training
    // rules, the gem merchant's offers, the chat's language channels and the free speed-up time.
    // Without a clock the system's is used. The players are those saved in the database at `databasePath`;
    // ":memory:" keeps them for the service's life only.
    GameService(ResourceList resources, City city, Random random, Clock clock = nullptr,
                const std::string& databasePath = ":memory:");

    // Back to a service without players over an empty database, its rules kept, or to the start
    // kept by keepAsStart(): the fuzz target runs many short sessions on one service. An open
    // pass is dropped; when nothing was committed since the start, that alone puts the database
    // back.
    void reset();
    // Keeps the players, the chat and the world as they are now as the state reset() brings back,
    // without another register (and its password hash) for each session.
    void keepAsStart();

    // False when the database could not be opened; storeError() says why.
    bool storeOk() const { return m_store.ok(); }
    const std::string& storeError() const { return m_store.error(); }
    const ServerStore& store() const { return m_store; }

    // The payload of the answer to a request payload of a connection; empty for the keep-alive,
    // whose answer is a frame without payload. Register and login set the session's player.
    WireBytes answer(const WireBytes& request, ServerSession& session);

    // Every building of a buildings file at level 1, in file order; empty when it cannot be read.
    static City cityOf(const WireBytes& buildingsFile);
    // The bundle's server list with every server (merged ones too) at this server's game port;
    // one server of id 1 when the bundle has no readable list.
    static std::string serverList(const WireBytes& bundleList, int gamePort);
    // The bundle's config.xml naming this server's update port on 127.0.0.1, the file's other
    // attributes kept; a plain one when the bundle has no readable config.
    static std::string config(const WireBytes& bundleConfig, int updatePort);
    // The files of the resource folder as this server hands them out: its config.xml and server
    // list name the ports it listens on.
    static ResourceList servedFiles(const std::string& resourceFolder, int updatePort, int gamePort);
    // The ports of the servers on 127.0.0.1 in a server list, each once, in file order.
    static std::vector<int> localPorts(const WireBytes& list);

    // The requests answered and the pushes taken between these are saved in one transaction, at
    // endPass(): a caller sends none of their replies or pushes before it returns true. False
    // when the pass could not be saved: the players and the chat are back as they were before
    // it, and every reply of the pass is to be replaced with failedReply() and its pushes
    // dropped.
    void beginPass();
    bool endPass();
    // The answer to a request whose changes could not be kept.
    static WireBytes failedReply();

    // Completes the orders that have ended and returns each push that tells it, with the index
    // of the player it is for.
    std::vector<std::pair<size_t, WireBytes>> takeDuePushes();
    // Milliseconds until the next order ends (0 when one is due); -1 without orders.
    int64_t msUntilNextDue() const;

    const ResourceList& resources() const { return m_resources; }
    const QuestCatalogue& quests() const { return m_quests; }
    const PlayerPower& power() const { return m_power; }
    size_t playerCount() const { return m_players.size(); }

    // Every request code the families answer, ascending.
    std::vector<int32_t> requestCodes() const { return m_table.codes(); }

    // For the request families.
    ServerPlayer& player(size_t index) { return m_players[index]; }
    const std::vector<ServerPlayer>& players() const { return m_players; }
    ServerWorldMap& worldMap() { return m_worldMap; }
    ServerWonder& wonder() { return m_wonder; }
    ServerAlliances& alliances() { return m_alliances; }
    // Saves every alliance, after a request changed one.
    void saveAlliances();
    // Saves the wonder's hold, after a request or a march changed it.
    void saveWonder();
    // A draw of the service's random source.
    uint32_t draw() { return m_random(); }
    // Saves another player than the session's, changed by a request.
    void savePlayer(size_t index) { save(index); }
    const BuildingRules& rules() const { return m_rules; }
    const TroopRules& troopRules() const { return m_troopRules; }
    const MarchRules& marchRules() const { return m_marchRules; }
    const BuildingRules& researchRules() const { return m_researchRules; }
    const std::vector<int32_t>& gemItems() const { return m_gemItems; }
    int64_t freeSpeedUpMillis() const { return m_freeSpeedUpMillis; }
    const HeroRules& heroRules() const { return m_heroRules; }
    const ShopRules& shopRules() const { return m_shopRules; }
    // The index of the player of a username or of a "login type:platform user id"; -1 for none.
    int64_t findUsername(const std::string& username) const;
    int64_t findChannel(const std::string& channel) const;
    // The index of the player of an id; -1 for none.
    int64_t findPlayerId(int64_t id) const;
    // A new player with the starting city, saved; its index. Its password, as the player is to
    // be told it, in `password`.
    size_t addPlayer(const std::string& channel, std::string* password = nullptr);
    // On a database that never held a player: the server's own players, in cities around where
    // new players start, some in the sample alliances. They have no password, so nobody
    // logs in as them; they answer letters. Kept across restarts like any player; true when added.
    bool seedNeighbours();
    // Gives the player a new random password, kept hashed (not saved yet); the password itself.
    std::string givePassword(size_t index);
    // Gives the player another user name; false when another player has it.
    bool renamePlayer(size_t index, const std::string& username);
    // Keeps a chat line of a language channel (or of an alliance, as its negated id) and queues
    // its push for the channel's sessions.
    void sayInChannel(int32_t channel, const WireBytes& line);
    // The channel's latest lines, oldest first.
    const std::vector<WireBytes>& chatLines(int32_t channel) const;
    // Whether the bundle's "chat_channels.xml" lists the language channel.
    bool isChatChannel(int32_t channel) const;
    // Frees the lines of a channel that nobody is in any more: a language channel no player has
    // chosen, or the channel of an alliance that ended.
    void dropChannelIfEmpty(int32_t channel);
    // The chat pushes queued since the last call, with the channel each is for.
    std::vector<std::pair<int32_t, WireBytes>> takeChatPushes() { return std::exchange(m_chatPushes, {}); }
    // Completes the player's ended orders without pushes and counts what the city made: its
    // record about to be sent tells them.
    void completeDueOrders(size_t index, int64_t now);
    // What the cities make. A request's player has what his city made counted before the request
    // is answered; a request or due march that reads or changes another player's stores counts
    // his first with `production().fold(player, now)`.
    const ServerProduction& production() const { return m_production; }

private:
    // False, and the failure logged, when it could not be saved.
    bool save(size_t index);
    WireBytes answerInUnit(const WireBytes& request, ServerSession& session);
    // Completes the player's orders that ended by `now`, each at its end, so that what the city
    // made before it is counted at the rates it was made at; the pushes that tell them.
    std::vector<WireBytes> completeOrders(ServerPlayer& player, int64_t now);
    // Players read from a file that kept no stamps have their stores counted from when it was
    // first read.
    void stampUnstamped(ServerPlayer& player) const;
    // Puts the players saved since m_touched was cleared (and the alliances) back as the file
    // holds them, and drops the players made since there were `playersBefore`.
    void undoUnsaved(size_t playersBefore);
    // Counts what the request or due order just saved as the open pass's.
    void keepTouchedInPass();
    // Keeps the chat as it was before the request and the pass, before either first changes it.
    void keepChatForUndo();
    // The free place nearest the quarter new cities gather in.
    std::pair<int32_t, int32_t> freeCityPlace() const;
    // The player's main quest and count of quests to claim, as push 51019 carries them.
    WireBytes questStatus(size_t index) const;
    // Push 51019 for the player when its quest status is no longer the one he was last told,
    // whatever changed it: his own request, another player's, or the server's clock. A player
    // not told since this service started is told by his next login's record.
    void tellQuestChange(size_t index);

    ResourceList m_resources;
    City m_city;
    BuildingRules m_rules;
    BuildingRules m_researchRules;
    TroopRules m_troopRules;
    std::vector<int32_t> m_gemItems;
    std::vector<int32_t> m_chatChannels;
    int64_t m_freeSpeedUpMillis = 0;
    HeroRules m_heroRules;
    ShopRules m_shopRules;
    ServerProduction m_production;
    Random m_random;
    Clock m_clock;
    int64_t m_loadTime = 0;
    ServerStore m_store;
    ServerWorldMap m_worldMap;
    ServerAlliances m_alliances;
    RequestTable m_table;
    std::vector<ServerPlayer> m_players;
    // By player id, the quest status each player was last told.
    std::map<int64_t, WireBytes> m_questsTold;
    std::vector<size_t> m_touched;
    bool m_alliancesTouched = false;
    // The open pass: the players before it, those it saved, and the chat before it changed it.
    bool m_inPass = false;
    size_t m_passPlayersBefore = 0;
    std::vector<size_t> m_passTouched;
    bool m_passAlliancesTouched = false;
    std::optional<std::map<int32_t, std::vector<WireBytes>>> m_chatBeforePass;
    // The chat before the open request first changed it.
    std::optional<std::map<int32_t, std::vector<WireBytes>>> m_chatBeforeUnit;
    struct Start
    {
        std::vector<ServerPlayer> players;
        std::map<std::string, size_t> byUsername;
        std::map<std::string, size_t> byChannel;
        std::map<int32_t, std::vector<WireBytes>> chatLines;
        ServerWorldMap worldMap;
        ServerAlliances alliances;
        ServerWonder wonder;
        uint64_t commits = 0;
    };
    std::unique_ptr<Start> m_start;
    std::map<std::string, size_t> m_byUsername;
    std::map<std::string, size_t> m_byChannel;
    std::map<int32_t, std::vector<WireBytes>> m_chatLines;
    std::vector<std::pair<int32_t, WireBytes>> m_chatPushes;
    ServerWonder m_wonder{m_resources};
    // The world's sites, which no save keeps, and the wonder, as they were before the open request
    // (or due order) and before the open pass: put back with the players when those are not kept.
    struct Shared
    {
        ServerWorldMap worldMap;
        ServerWonder wonder;
    };
    // Assigned over the last copy, so that taking one costs no allocation once warm.
    void keepShared(Shared& into) const;
    void putBackShared(const Shared& from);
    Shared m_unitShared{m_worldMap, m_wonder};
    Shared m_passShared{m_worldMap, m_wonder};
    QuestCatalogue m_quests{QuestCatalogue::read(m_resources)};
    PlayerPower m_power{PlayerPower::read(m_resources)};
    MarchRules m_marchRules{MarchRules::read(m_resources)};
};
