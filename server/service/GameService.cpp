/*
 * Holds the whole game state in memory beside its database file and answers the players' requests
 * against it. A request goes through answer, which opens a store unit, lets answerInUnit find the
 * handler and save what changed, and undoes memory when the unit cannot be written. What falls due
 * by the clock goes through takeDuePushes, which settles each player and returns the pushes to
 * send. Several of either can be grouped between beginPass and endPass, and are then kept or
 * undone together. Players are referred to by their index in m_players, so the name and channel
 * maps must change along with that vector. The end of the code makes the server lists and config
 * that point at this machine.
 */
#include "service/GameService.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>

#include "alliance/AllianceStore.h"
#include "chat/ChatStore.h"
#include "city/WonderStore.h"
#include "service/BundleXml.h"
#include "account/PasswordHash.h"
#include "service/PayloadReader.h"
#include "army/ServerMarches.h"
#include "mail/ServerMailRecords.h"
#include "orders/ServerOrders.h"
#include "protocol/MessageIds.h"
#include "quests/QuestStatus.h"
#include "wire/WireFields.h"

namespace {

// The lowest id given to a player. It is above 2147483647, so an id does not fit a signed 32-bit
// number.
constexpr int64_t kFirstPlayerId = 4200000001LL;
// Counts per channel, and bounds the lines in memory as well as those in the file.
constexpr size_t kChatLinesKept = 20;
// Fixed, so that the constructor and reset both build the map from the same seed.
constexpr uint64_t kWorldSeed = 0x5EED0F3A9C21ULL;

// Collects the ids of the items whose category is exactly "gem", in file order. An item without a
// readable id is passed over, and a file that does not parse gives an empty list.
std::vector<int32_t> gemItemsOf(const WireBytes& itemsFile)
{
    std::vector<int32_t> items;
    TiXmlDocument document;
    const TiXmlElement* root = parseBundleXml(itemsFile, document);
    if (root == nullptr) return items;
    for (const TiXmlElement* e = root->FirstChildElement("item"); e != nullptr;
         e = e->NextSiblingElement("item")) {
        int id = 0;
        const char* category = e->Attribute("category");
        if (category != nullptr && std::string(category) == "gem" &&
            e->QueryIntAttribute("id", &id) == TIXML_SUCCESS)
            items.push_back(id);
    }
    return items;
}

// The ids found here are what isChatChannel accepts; a file that does not parse leaves none.
std::vector<int32_t> chatChannelsOf(const WireBytes& channelsFile)
{
    std::vector<int32_t> channels;
    TiXmlDocument document;
    const TiXmlElement* root = parseBundleXml(channelsFile, document);
    if (root == nullptr) return channels;
    for (const TiXmlElement* e = root->FirstChildElement("chat_channel"); e != nullptr;
         e = e->NextSiblingElement("chat_channel")) {
        int id = 0;
        if (e->QueryIntAttribute("id", &id) == TIXML_SUCCESS) channels.push_back(id);
    }
    return channels;
}

// The game constant of the free speed-up; 0 (nothing is free) when the bundle has none.
int64_t freeSpeedUpOf(const WireBytes& gameDataFile)
{
    TiXmlDocument document;
    const TiXmlElement* root = parseBundleXml(gameDataFile, document);
    int value = 0;
    if (root == nullptr || root->QueryIntAttribute("pending_order_free_speed_up_duration", &value) != TIXML_SUCCESS)
        return 0;
    // A negative constant counts as 0.
    return std::max(0, value);
}

// Shared by the constructor and reset, so that a reset without a kept start builds its map from
// the same files and seed as a new service.
ServerWorldMap worldMapOf(const ResourceList& resources)
{
    return ServerWorldMap(resources.content("gamedata.xml"), resources.content("map_lair.xml"), kWorldSeed);
}

// New cities gather around this place, nearest first, so that each has cities near; the
// server's own neighbours live around it.
constexpr std::pair<int32_t, int32_t> kCityQuarter = {135, 165};
// Cities stand on every other cell: no two touch.
constexpr int32_t kCitySpacing = 2;
// Every new city starts with a few archers, so that a first march can go out before the
// barracks have trained anyone.
const std::vector<ServerPlayer::Troop> kStartingGarrison = {{4, 20, 0}};

// The server's own players, met by the first new players.
struct Neighbour
{
    // Replaces the "Lord" name that addPlayer gives.
    const char* name;
    // Set on the building with id 0 only; the others stay at the level of a new city.
    int32_t strongholdLevel;
    std::vector<ServerPlayer::Troop> troops;
    const char* alliance;  // a sample alliance's name; empty for none
};

// Taken in this order, each getting the next free place of kNeighbourPlaces, so the first ones get
// the first places. There are more places than neighbours, which leaves spares when a site or lair
// covers one.
const Neighbour kNeighbours[] = {
    {"Bertolf", 3, {{1, 60, 0}, {4, 40, 0}}, "Iron Vale"},
    {"Ysolde", 2, {{3, 50, 0}, {1, 30, 0}}, "Iron Vale"},
    {"Garrick", 2, {{1, 40, 0}, {6, 20, 0}}, "Silver Crows"},
    {"Wenna", 1, {{4, 30, 0}}, ""},
    {"Tamsin", 1, {{1, 20, 0}}, ""},
};

// Rows and columns from the first new player's city, all in the view the map first opens on, clear
// of the frame and the buttons around its edges, so that each city and its lord's name are seen.
constexpr std::pair<int32_t, int32_t> kNeighbourPlaces[] = {
    {-2, -3}, {1, -2}, {-2, 2}, {2, 3}, {0, -3}, {-1, 3}, {2, 1}, {-2, 0}, {1, 2}, {-1, -2}, {0, 3}, {2, -1},
};

}  // namespace

// The rules are parsed from m_resources, which must therefore be initialised before them. The body
// then registers the request handlers, loads what was saved, and last builds the lookup maps over
// the loaded players.
GameService::GameService(ResourceList resources, City city, Random random, Clock clock,
                         const std::string& databasePath)
    : m_resources(std::move(resources)),
      m_city(std::move(city)),
      m_rules(BuildingRules::parse(m_resources.content("buildings.xml"))),
      m_researchRules(BuildingRules::parseResearches(m_resources.content("researches.xml"))),
      m_troopRules(TroopRules::parse(m_resources.content("troops.xml"), m_resources.content("researches.xml"))),
      m_gemItems(gemItemsOf(m_resources.content("items.xml"))),
      m_chatChannels(chatChannelsOf(m_resources.content("chat_channels.xml"))),
      m_freeSpeedUpMillis(freeSpeedUpOf(m_resources.content("gamedata.xml"))),
      m_heroRules(HeroRules::parse(m_resources)),
      m_shopRules(ShopRules::parse(m_resources.content("shop.xml"), m_resources.content("gamedata.xml"),
                                   m_resources.content("buildings.xml"), m_resources.content("items.xml"))),
      m_production(ServerProduction::read(m_resources)),
      m_random(std::move(random)),
      m_clock(std::move(clock)),
      m_store(databasePath),
      m_worldMap(worldMapOf(m_resources)),
      m_alliances(m_resources.content("gamedata.xml"))
{
    // Without a clock from the caller the system's is used, in milliseconds since the epoch. This
    // has to come before the first call of m_clock below.
    if (!m_clock) {
        m_clock = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
    }
    m_production.countTitlesOf(m_wonder);
    addAccountRequests(m_table);
    addCityRequests(m_table);
    addOrderRequests(m_table);
    addChatRequests(m_table);
    addTroopRequests(m_table);
    addResearchRequests(m_table);
    addLeafRequests(m_table);
    addMapRequests(m_table);
    addMarchRequests(m_table);
    addArmyRequests(m_table);
    addGearRequests(m_table);
    addSettingsRequests(m_table);
    addMailRequests(m_table);
    addContactRequests(m_table);
    addCombatRequests(m_table);
    addHeroRequests(m_table);
    addItemRequests(m_table);
    addPrisonerRequests(m_table);
    addQuestRequests(m_table);
    addPlayerRequests(m_table);
    addWonderRequests(m_table);
    addShopRequests(m_table);
    addCasinoRequests(m_table);
    addWorkerRequests(m_table);
    addRallyRequests(m_table);
    addAllianceRequests(m_table);
    // Read before the players are loaded, because stampUnstamped gives this time to resource
    // stamps that were never set.
    m_loadTime = m_clock();
    m_players = m_store.load();
    // With a store that did not load, the service stays without players and lookup entries, and
    // nothing is written.
    if (!m_store.ok()) return;
    for (ServerPlayer& player : m_players) stampUnstamped(player);
    // Each load runs only when those before it read everything, so the text kept is that of the
    // first failure.
    std::string unread = AllianceStore::load(m_store.database(), m_alliances);
    if (unread.empty()) unread = WonderStore::load(m_store.database(), m_wonder);
    if (unread.empty()) unread = ChatStore::load(m_store.database(), m_chatLines, kChatLinesKept);
    // Half-read data must not be played on, since a later save would write it over what is in the
    // file. The players are dropped and the store is told the reason.
    if (!unread.empty()) {
        m_players.clear();
        m_store.refuseUnread(unread);
        return;
    }
    if (m_alliances.addSamples(m_clock())) saveAlliances();
    // Matching the alliances with the loaded players can change players too; the indexes returned
    // are those to be written back.
    for (size_t index : m_alliances.keepInStep(m_players)) save(index);
    // Built last, when the indexes are settled. A player without a channel is found by username
    // only, as an empty key would be shared by several.
    for (size_t i = 0; i < m_players.size(); ++i) {
        m_byUsername[m_players[i].username] = i;
        if (!m_players[i].channel.empty()) m_byChannel[m_players[i].channel] = i;
    }
}

// Copies the state for reset to return to, with the store's commit count. While that count stays
// the same, the file still holds this state.
void GameService::keepAsStart()
{
    m_start = std::make_unique<Start>(Start{m_players, m_byUsername, m_byChannel, m_chatLines, m_worldMap, m_alliances,
                                            m_wonder, m_store.commits()});
}

// Returns to the state of keepAsStart, or to an empty game when none was kept. A pass still open
// is abandoned first, and pushes and quest statuses not yet told are forgotten, since they belong
// to the state being left.
void GameService::reset()
{
    if (m_inPass) m_store.abandonPass();
    m_inPass = false;
    m_chatPushes.clear();
    m_questsTold.clear();
    m_touched.clear();
    // An unchanged commit count means nothing was written since the start was kept, so the file
    // needs neither clearing nor rewriting. With a count of 12 kept and 12 now only memory is
    // restored; with 13 now the file is cleared and written again.
    const bool fileAtStart = m_start && m_start->commits == m_store.commits();
    if (!fileAtStart) m_store.clear();
    if (m_start) {
        m_players = m_start->players;
        m_byUsername = m_start->byUsername;
        m_byChannel = m_start->byChannel;
        m_chatLines = m_start->chatLines;
        m_worldMap = m_start->worldMap;
        m_alliances = m_start->alliances;
        m_wonder = m_start->wonder;
        if (fileAtStart) return;
        // One transaction for the database to hold them again; every mail is written anew.
        m_store.beginUnit();
        saveAlliances();
        saveWonder();
        m_store.write([this](sqlite3* db) { return ChatStore::saveAll(db, m_chatLines); });
        for (size_t i = 0; i < m_players.size(); ++i) {
            // The file was cleared, so mails counted as already saved are no longer in it. The
            // mark makes save write them all.
            m_players[i].mailBox.unsaved.whole = true;
            save(i);
        }
        m_store.endUnit();
        // The saves above listed every player as touched, and a later undo must not take these for
        // its own.
        m_touched.clear();
        // Writing the start back has itself moved the commit count. Without the new value the next
        // reset would rewrite the file even if nothing had happened between.
        m_start->commits = m_store.commits();
        return;
    }
    m_players.clear();
    m_byUsername.clear();
    m_byChannel.clear();
    m_chatLines.clear();
    m_worldMap = worldMapOf(m_resources);
    m_alliances = ServerAlliances(m_resources.content("gamedata.xml"));
    m_wonder = ServerWonder(m_resources);
    if (m_alliances.addSamples(m_clock())) saveAlliances();
}

// Writes one player and notes the index for undoUnsaved. A true result inside a unit is not final:
// the unit can still fail when it ends.
bool GameService::save(size_t index)
{
    // Noted before the write, so that a player whose save fails is also among those undone.
    m_touched.push_back(index);
    if (m_store.save(m_players[index])) return true;
    std::fprintf(stderr, "brennmar_server: player %lld not saved\n", static_cast<long long>(m_players[index].id));
    // What the failed save meant to write is no longer told apart: the next one writes every mail.
    m_players[index].mailBox.unsaved.whole = true;
    return false;
}

void GameService::saveAlliances()
{
    // Tells undoUnsaved to read the alliances back as well. It is set before the write, so a
    // failed one counts too.
    m_alliancesTouched = true;
    if (!m_store.write([this](sqlite3* db) { return AllianceStore::save(db, m_alliances); }))
        std::fprintf(stderr, "brennmar_server: alliances not saved\n");
}

// Sets no mark for undoUnsaved: the wonder is put back from the copy that keepShared took.
void GameService::saveWonder()
{
    if (!m_store.write([this](sqlite3* db) { return WonderStore::save(db, m_wonder); }))
        std::fprintf(stderr, "brennmar_server: the wonder not saved\n");
}

// Brings memory back to the file after a failed unit or pass. Players below playersBefore are
// replaced by their saved records, and those from that index on are removed. The world map, wonder
// and chat are not covered here; the callers put them back from their own copies.
void GameService::undoUnsaved(size_t playersBefore)
{
    // What the file holds is what the players are: their changes that were not saved are undone
    // by reading them back.
    std::vector<ServerPlayer> saved = m_store.load();
    // A player saved several times is listed several times, and must be handled once. A second
    // visit would find the record already moved out of and copy its emptied fields into the
    // player.
    std::sort(m_touched.begin(), m_touched.end());
    m_touched.erase(std::unique(m_touched.begin(), m_touched.end()), m_touched.end());
    for (size_t index : m_touched) {
        if (index >= playersBefore) continue;
        ServerPlayer& player = m_players[index];
        const auto found = std::find_if(saved.begin(), saved.end(), [&](const ServerPlayer& p) { return p.id == player.id; });
        if (found == saved.end()) continue;
        // The entries are erased under the present username and channel before the record is
        // replaced, since the change being undone may be a rename. Afterwards the old name would
        // be known but the new one left pointing here.
        m_byUsername.erase(player.username);
        if (!player.channel.empty()) m_byChannel.erase(player.channel);
        player = std::move(*found);
        // The record comes straight from the file, so its unset stamps need the same treatment as
        // at the start.
        stampUnstamped(player);
        m_byUsername[player.username] = index;
        if (!player.channel.empty()) m_byChannel[player.channel] = index;
    }
    // Players made by the unit were never saved.
    for (size_t index = playersBefore; index < m_players.size(); ++index) {
        m_byUsername.erase(m_players[index].username);
        if (!m_players[index].channel.empty()) m_byChannel.erase(m_players[index].channel);
    }
    // The smaller of the two sizes, so that this only ever cuts players off and never adds blank
    // ones.
    m_players.resize(std::min(m_players.size(), playersBefore));
    if (m_alliancesTouched) AllianceStore::load(m_store.database(), m_alliances);
    m_touched.clear();
    m_alliancesTouched = false;
}

// Starts a group of units that the store commits together. The copies and the player count taken
// here are what endPass goes back to, apart from those each unit takes for itself.
void GameService::beginPass()
{
    m_inPass = true;
    m_passPlayersBefore = m_players.size();
    m_passTouched.clear();
    m_passAlliancesTouched = false;
    // The chat is not copied here but by keepChatForUndo, when a line is first about to change.
    m_chatBeforePass.reset();
    keepShared(m_passShared);
    m_store.beginPass();
}

// Commits the pass. On failure the units in it that had each succeeded are undone too, so replies
// and pushes made during the pass may be sent only when this returns true.
bool GameService::endPass()
{
    m_inPass = false;
    const bool kept = m_store.endPass();
    if (!kept) {
        std::fprintf(stderr, "brennmar_server: a pass of %zu players not saved\n", m_passTouched.size());
        // The lists of the last unit are replaced by those gathered over the whole pass, because
        // undoUnsaved works from m_touched.
        m_touched = std::move(m_passTouched);
        m_alliancesTouched = m_passAlliancesTouched;
        // A copy, because undoUnsaved empties m_touched and the indexes are needed once more
        // below.
        const std::vector<size_t> touched = m_touched;
        undoUnsaved(m_passPlayersBefore);
        putBackShared(m_passShared);
        // What the failed commit meant to write is no longer told apart: the next save writes
        // every mail of these players.
        for (size_t index : touched) {
            // Indexes of players made during the pass are past the end by now.
            if (index < m_players.size()) m_players[index].mailBox.unsaved.whole = true;
        }
        if (m_chatBeforePass) m_chatLines = std::move(*m_chatBeforePass);
        m_chatPushes.clear();
    }
    m_passTouched.clear();
    m_passAlliancesTouched = false;
    m_chatBeforePass.reset();
    return kept;
}

WireBytes GameService::failedReply()
{
    return errorPayload(MessageError::kUnknown, {});
}

// Called after a unit that was kept. The next unit clears m_touched, so its indexes are added to
// the pass's list here, or a failed pass would not know whom to undo.
void GameService::keepTouchedInPass()
{
    if (!m_inPass) return;
    m_passTouched.insert(m_passTouched.end(), m_touched.begin(), m_touched.end());
    m_passAlliancesTouched = m_passAlliancesTouched || m_alliancesTouched;
}

// The world map and the wonder can change in a handler or a march without an index in m_touched,
// so they are copied whole before the change.
void GameService::keepShared(Shared& into) const
{
    into.worldMap = m_worldMap;
    into.wonder = m_wonder;
}

void GameService::putBackShared(const Shared& from)
{
    m_worldMap = from.worldMap;
    m_wonder = from.wonder;
}

// Must be called before m_chatLines is changed. Only the first call in a unit or pass copies; a
// later copy would already hold lines that have to be undone.
void GameService::keepChatForUndo()
{
    if (!m_chatBeforeUnit) m_chatBeforeUnit = m_chatLines;
    if (m_inPass && !m_chatBeforePass) m_chatBeforePass = m_chatLines;
}

// Settles what has come due for each player, saves it and returns the pushes with the index of the
// player they are for. A player whose save fails is undone and gets no pushes, while the others go
// on.
std::vector<std::pair<size_t, WireBytes>> GameService::takeDuePushes()
{
    std::vector<std::pair<size_t, WireBytes>> pushes;
    const int64_t now = m_clock();
    for (size_t i = 0; i < m_players.size(); ++i) {
        // Only marches take from the world's sites here.
        const bool marching = !m_players[i].map.marches.empty();
        // Copied before the march advances, for putBackShared if the save fails. A player without
        // marches saves the cost of the copy.
        if (marching) keepShared(m_unitShared);
        // Only a player with something due can move on in its quests here.
        const int64_t ordersEnd = ServerOrders::nextEnd(m_players[i]);
        const int64_t marchDue = ServerMarches::nextDue(m_players[i]);
        const bool marchesDue = marchDue != -1 && marchDue <= now;
        const bool due = (ordersEnd != -1 && ordersEnd <= now) || marchesDue;
        // Orders are finished before marches, so that a march meets the city as its due orders
        // left it.
        std::vector<WireBytes> done = completeOrders(m_players[i], now);
        ServerMarches::Changes changed;
        if (marchesDue) {
            // A march home brings its load to the stores as they are now, and troops lost or
            // back eat from then on.
            m_production.fold(m_players[i], now);
            for (WireBytes& push : ServerMarches::advance(*this, i, now, changed)) done.push_back(std::move(push));
        }
        // Comes after orders and marches, as both can move a quest, and before the pushes are
        // collected, as it adds its own to the player.
        if (due) tellQuestChange(i);
        // The exchange leaves the player's list empty, so that a push is handed over once.
        for (WireBytes& push : std::exchange(m_players[i].hero.pushes, {})) done.push_back(std::move(push));
        for (WireBytes& push : std::exchange(m_players[i].pushes, {})) done.push_back(std::move(push));
        if (std::exchange(m_players[i].troopsChanged, false)) done.push_back(ServerMarches::troopsPush(m_players[i]));
        // Nothing to tell also means nothing is saved for this player in this round.
        if (done.empty()) continue;
        // Nothing is told of what could not be saved; it comes due again.
        m_touched.clear();
        m_alliancesTouched = false;
        bool kept = false;
        if (changed.others.empty() && !changed.wonder) {
            kept = save(i);
        } else {
            // An attack changed its defenders and the wonder with the attacker: all are kept, or none.
            m_store.beginUnit();
            save(i);
            for (size_t other : changed.others) save(other);
            if (changed.wonder) saveWonder();
            kept = m_store.endUnit();
        }
        if (!kept) {
            // No player is added in this loop, so the present size means that none is cut off.
            undoUnsaved(m_players.size());
            if (marching) putBackShared(m_unitShared);
            continue;
        }
        keepTouchedInPass();
        for (WireBytes& push : done) pushes.emplace_back(i, std::move(push));
        // Defenders this loop has passed are told now; those after the attacker when it gets to them.
        for (size_t other : changed.others) {
            // An example: when player 5 attacks players 2 and 8, the pushes of 2 are taken here,
            // and those of 8 when i reaches 8.
            if (other >= i) continue;
            for (WireBytes& push : std::exchange(m_players[other].pushes, {})) pushes.emplace_back(other, std::move(push));
            if (std::exchange(m_players[other].troopsChanged, false))
                pushes.emplace_back(other, ServerMarches::troopsPush(m_players[other]));
        }
    }
    return pushes;
}

WireBytes GameService::questStatus(size_t index) const
{
    WireFields status;
    writeQuestStatus(status, m_quests, m_players[index]);
    return status.bytes();
}

// Compares the status as bytes with the one last told and queues a push only when they differ. A
// player without an entry has not logged in since the start or the last reset, and is skipped.
void GameService::tellQuestChange(size_t index)
{
    const auto told = m_questsTold.find(m_players[index].id);
    if (told == m_questsTold.end()) return;
    WireBytes now = questStatus(index);
    if (now == told->second) return;
    m_players[index].pushes.push_back(pushPayload(MessageId::kNotifyQuestStatus, now));
    // Remembered as told when queued, so the same status is not queued twice.
    told->second = std::move(now);
}

// Brings one player up to now without collecting the pushes of his orders. Stores are folded up to
// now before the marches advance, as in takeDuePushes, and defenders and the wonder are saved with
// him.
void GameService::completeDueOrders(size_t index, int64_t now)
{
    completeOrders(m_players[index], now);
    m_production.fold(m_players[index], now);
    ServerMarches::Changes changed;
    ServerMarches::advance(*this, index, now, changed);
    // The store writes nothing when nothing changed.
    save(index);
    for (size_t other : changed.others) save(other);
    if (changed.wonder) saveWonder();
}

// Finishes the due orders one by one, in the order of their ends. With orders ending at 4000 and
// 9000 and now at 10000, the stores are folded to 4000, the first is completed, then they are
// folded to 9000 and the second is completed. So each stretch is produced at the rate that held
// during it; the stretch from 9000 to 10000 is left to the caller. The next end is asked for anew
// each time because completing changes the orders.
std::vector<WireBytes> GameService::completeOrders(ServerPlayer& player, int64_t now)
{
    std::vector<WireBytes> pushes;
    for (int64_t end = ServerOrders::nextEnd(player); end != -1 && end <= now; end = ServerOrders::nextEnd(player)) {
        m_production.fold(player, end);
        for (WireBytes& push : ServerOrders::complete(player, end)) pushes.push_back(std::move(push));
    }
    return pushes;
}

// A stamp never set is given the load time, so that production counts from there and not from the
// placeholder value.
void GameService::stampUnstamped(ServerPlayer& player) const
{
    for (int64_t& stamp : player.resourceStamps) {
        if (stamp == ServerPlayer::kUnstamped) stamp = m_loadTime;
    }
}

// How long the caller may wait before takeDuePushes has work; -1 when nothing is pending. With
// ends at 5000 and 8000, a clock of 3000 gives 2000, and one of 6000 gives 0, as the first is
// overdue.
int64_t GameService::msUntilNextDue() const
{
    int64_t next = -1;
    for (const ServerPlayer& player : m_players) {
        for (const int64_t end : {ServerOrders::nextEnd(player), ServerMarches::nextDue(player)}) {
            if (end != -1 && (next == -1 || end < next)) next = end;
        }
    }
    return next == -1 ? -1 : std::max<int64_t>(0, next - m_clock());
}

WireBytes GameService::answer(const WireBytes& request, ServerSession& session)
{
    // All a request saves is one unit: when any of it cannot be saved, none of it is, the
    // players are what the file holds, and the request is answered as failed.
    const std::optional<size_t> sessionPlayer = session.player;
    const size_t playersBefore = m_players.size();
    m_touched.clear();
    m_alliancesTouched = false;
    keepShared(m_unitShared);
    m_chatBeforeUnit.reset();
    // Pushes from earlier requests lie before this mark and survive a failure of this one.
    const size_t chatPushesBefore = m_chatPushes.size();
    m_store.beginUnit();
    WireBytes reply = answerInUnit(request, session);
    if (m_store.endUnit()) {
        keepTouchedInPass();
        return reply;
    }
    undoUnsaved(playersBefore);
    putBackShared(m_unitShared);
    // Nothing said in it was kept: nobody hears it.
    if (m_chatBeforeUnit) m_chatLines = std::move(*m_chatBeforeUnit);
    m_chatPushes.resize(std::min(m_chatPushes.size(), chatPushesBefore));
    session.player = sessionPlayer;
    return failedReply();
}

// Does the work of one request inside the unit opened by answer: reads the code, checks access,
// runs the handler, then saves and looks at the quests.
WireBytes GameService::answerInUnit(const WireBytes& request, ServerSession& session)
{
    PayloadReader in(request);
    const int32_t code = in.int32();
    // A request too short for a code, or with code 0, gets an empty reply, not an error.
    if (!in.ok() || code == 0) return {};
    const RequestTable::Entry* entry = m_table.find(code);
    // An unknown code and a request that needs a login without one get the same error.
    if (entry == nullptr || (entry->access == RequestTable::Access::Player && !session.player.has_value()))
        return errorPayload(MessageError::kUnknown, {});
    // Taken before the handler runs, since a login sets session.player. Comparing the two later
    // tells a login from a request by the same player.
    const std::optional<size_t> asking = session.player;
    const int64_t now = m_clock();
    // Whatever the request reads, spends or sends of the player's stores includes what his city
    // made; a change of what it makes counts from now.
    if (asking.has_value()) m_production.fold(m_players[*asking], now);
    RequestContext context{*this, session, in, now};
    WireBytes reply = entry->handler(context);
    // A request cut short changed nothing: handlers read every field before they act.
    if (!in.ok() || reply.empty()) return errorPayload(MessageError::kUnknown, {});
    // A failure changed nothing to save.
    if (entry->changesPlayer && session.player.has_value() && readBigEndian32(reply.data() + 4) == 0)
        save(*session.player);
    // A login's record carries the status; after that, what others or the clock changed is
    // told at the player's next request as well as what he did himself.
    if (session.player.has_value() && session.player != asking) {
        // The starting point for tellQuestChange: from here on only a different status is pushed.
        m_questsTold[m_players[*session.player].id] = questStatus(*session.player);
    } else if (asking.has_value()) {
        tellQuestChange(*asking);
    }
    return reply;
}

void GameService::sayInChannel(int32_t channel, const WireBytes& line)
{
    // Kept in the file with the rest of the request, so that a restart shows it too; a line that
    // cannot be is not said, and the request fails whole.
    if (!m_store.write([&](sqlite3* db) { return ChatStore::add(db, channel, line, kChatLinesKept); })) {
        std::fprintf(stderr, "brennmar_server: a chat line not saved\n");
        return;
    }
    keepChatForUndo();
    std::vector<WireBytes>& lines = m_chatLines[channel];
    lines.push_back(line);
    // One line is added at a time, so dropping one is enough: the 21st pushes out the first.
    if (lines.size() > kChatLinesKept) lines.erase(lines.begin());
    // Alliance channels are negative.
    m_chatPushes.emplace_back(channel, pushPayload(MessageId::kNotifyChat, WireFields().int32(channel < 0 ? 1 : 0).raw(line)));
}

// Looks up without creating an entry. An unknown channel gives a shared empty list, so the
// reference is valid in both cases, until the channel's lines next change.
const std::vector<WireBytes>& GameService::chatLines(int32_t channel) const
{
    static const std::vector<WireBytes> kNone;
    const auto lines = m_chatLines.find(channel);
    return lines == m_chatLines.end() ? kNone : lines->second;
}

bool GameService::isChatChannel(int32_t channel) const
{
    return std::find(m_chatChannels.begin(), m_chatChannels.end(), channel) != m_chatChannels.end();
}

// Frees the lines of a channel that nobody uses. Channel -7 is in use while alliance 7 exists; any
// other while some player has it as his chatChannel.
void GameService::dropChannelIfEmpty(int32_t channel)
{
    // Alliance channels are negative.
    const bool inUse = channel < 0 ? m_alliances.find(-int64_t{channel}) != nullptr
                                   : std::any_of(m_players.begin(), m_players.end(),
                                                 [channel](const ServerPlayer& p) { return p.chatChannel == channel; });
    if (inUse || m_chatLines.count(channel) == 0) return;
    if (!m_store.write([channel](sqlite3* db) { return ChatStore::drop(db, channel); })) {
        std::fprintf(stderr, "brennmar_server: a chat channel not freed\n");
        return;
    }
    keepChatForUndo();
    m_chatLines.erase(channel);
}

// An index into m_players, or -1. Test the sign before converting it to size_t.
int64_t GameService::findUsername(const std::string& username) const
{
    const auto known = m_byUsername.find(username);
    return known == m_byUsername.end() ? -1 : static_cast<int64_t>(known->second);
}

int64_t GameService::findChannel(const std::string& channel) const
{
    const auto known = m_byChannel.find(channel);
    return known == m_byChannel.end() ? -1 : static_cast<int64_t>(known->second);
}

// Walks the players, as there is no map by id.
int64_t GameService::findPlayerId(int64_t id) const
{
    for (size_t i = 0; i < m_players.size(); ++i) {
        if (m_players[i].id == id) return static_cast<int64_t>(i);
    }
    return -1;
}

// Makes a player with a free place, a new city and a fresh password, and returns his index. The
// plain password goes out through the pointer, which may be null. References into m_players held
// by the caller may be invalid afterwards, because the vector can grow.
size_t GameService::addPlayer(const std::string& channel, std::string* password)
{
    const size_t index = m_players.size();
    ServerPlayer player;
    // Past every id ever saved, not only those loaded: an id is never given twice.
    const int64_t last = std::max(m_store.lastPlayerId(), m_players.empty() ? int64_t{0} : m_players.back().id);
    // With nothing saved the id is 4200000001; when the last one was 4200000007 it is 4200000008.
    player.id = std::max(kFirstPlayerId, last + 1);
    player.username = "guest" + std::to_string(player.id);
    player.name = "Lord " + std::to_string(index + 1);
    player.channel = channel;
    // Asked for before the player joins m_players, so his own unset place plays no part in the
    // search.
    std::tie(player.cityRow, player.cityColumn) = freeCityPlace();
    player.buildings = m_city;
    player.troops = kStartingGarrison;
    player.shop.chipStamp = m_clock();
    player.resourceStamps.fill(m_clock());
    ServerMailRecords::addWelcomeMails(player.mailBox, m_clock(), ServerMailRecords::welcomeGift(m_quests));
    m_byUsername[player.username] = index;
    if (!channel.empty()) m_byChannel[channel] = index;
    m_players.push_back(std::move(player));
    // Needs the player in m_players already, because it works by index, and must come before the
    // save so that the password is written too.
    const std::string given = givePassword(index);
    if (password != nullptr) *password = given;
    save(index);
    return index;
}

// Searches in square rings around the quarter, the nearest ring first. Ring 0 is 135, 165 itself;
// ring 1 starts at 133, 163, since each step is two cells.
std::pair<int32_t, int32_t> GameService::freeCityPlace() const
{
    const int64_t now = m_clock();
    const int32_t rings = m_worldMap.size() / kCitySpacing + 1;
    for (int32_t ring = 0; ring <= rings; ++ring) {
        for (int32_t i = -ring; i <= ring; ++i) {
            for (int32_t j = -ring; j <= ring; ++j) {
                // Skips the inside of the square, which smaller rings have already tried.
                if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                const int32_t row = kCityQuarter.first + i * kCitySpacing;
                const int32_t column = kCityQuarter.second + j * kCitySpacing;
                if (m_worldMap.inside(row, column) &&
                    m_worldMap.cellAt(row, column, m_players, now).type == ServerWorldMap::kVacant)
                    return {row, column};
            }
        }
    }
    // A world without room: the middle of the quarter, shared.
    return kCityQuarter;
}

// Makes the server's own players in one unit, kept whole or not at all. Runs only on a store that
// never held a player: none are loaded and no id was ever given.
bool GameService::seedNeighbours()
{
    if (!m_store.ok() || !m_players.empty() || m_store.lastPlayerId() != 0) return false;
    const int32_t centreRow = kCityQuarter.first;
    const int32_t centreColumn = kCityQuarter.second;
    // The middle is the first new player's; neither there nor over a site or lair.
    std::set<std::pair<int32_t, int32_t>> taken = {kCityQuarter};
    const int64_t now = m_clock();
    m_touched.clear();
    m_alliancesTouched = false;
    m_store.beginUnit();
    size_t place = 0;
    // The place counter lives outside the lambda, so a place tried once is not offered again. For
    // instance -2, -3 stands for row 133, column 162.
    const auto nextPlace = [&](int32_t& row, int32_t& column) {
        while (place < std::size(kNeighbourPlaces)) {
            row = centreRow + kNeighbourPlaces[place].first;
            column = centreColumn + kNeighbourPlaces[place++].second;
            if (taken.count({row, column}) == 0 &&
                m_worldMap.cellAt(row, column, m_players, now).type == ServerWorldMap::kVacant)
                return true;
        }
        return false;
    };
    for (const Neighbour& neighbour : kNeighbours) {
        int32_t row = 0;
        int32_t column = 0;
        if (!nextPlace(row, column)) break;
        // Does the usual work for a new player; the lines below then replace the name, place,
        // mails and troops it gave.
        const size_t index = addPlayer("");
        ServerPlayer& player = m_players[index];
        player.seeded = true;
        // No password: a login needs one, so nobody plays a neighbour.
        player.password.clear();
        player.name = neighbour.name;
        player.cityRow = row;
        player.cityColumn = column;
        taken.insert({row, column});
        player.mailBox = {};
        for (auto& [building, level] : player.buildings) {
            if (building == 0) level = neighbour.strongholdLevel;
        }
        player.troops = neighbour.troops;
        const ServerAlliances::Alliance* named = *neighbour.alliance != '\0' ? m_alliances.named(neighbour.alliance) : nullptr;
        if (named != nullptr) {
            // Looked up again by id, because the pointer above is to a constant alliance and a
            // member is to be added.
            ServerAlliances::Alliance* alliance = m_alliances.find(named->id);
            if (!m_alliances.full(*alliance)) {
                ServerAlliances::Member member;
                member.id = player.id;
                member.name = player.name;
                member.row = row;
                member.column = column;
                alliance->members.push_back(member);
                // Membership is held on both sides, in the alliance's list and in the player, and
                // both are saved in this unit.
                player.allianceId = alliance->id;
                saveAlliances();
            }
        }
        save(index);
    }
    if (m_store.endUnit()) return true;
    std::fprintf(stderr, "brennmar_server: the neighbours of new players could not be saved\n");
    // The game had no players before, so 0 removes every one made here, with their lookup entries.
    undoUnsaved(0);
    return false;
}

// Stores only the hash, so the returned text is the one chance to hand the password out.
std::string GameService::givePassword(size_t index)
{
    // Two numbers of eight hex digits and the terminator. Padding keeps the length at 16: a draw
    // of 255 is written 000000ff.
    char password[17];
    std::snprintf(password, sizeof password, "%08x%08x", m_random(), m_random());
    m_players[index].password = PasswordHash::of(password);
    return password;
}

// False when another player holds the name; keeping one's own name is a success that changes
// nothing. The caller has to save the player.
bool GameService::renamePlayer(size_t index, const std::string& username)
{
    const int64_t holder = findUsername(username);
    if (holder >= 0) return static_cast<size_t>(holder) == index;
    // The old entry goes while the old name is still in the player; later there would be no key to
    // erase it by.
    m_byUsername.erase(m_players[index].username);
    m_players[index].username = username;
    m_byUsername[username] = index;
    return true;
}

// The city of a new player: every building of the file with a readable id, at level 1. Empty when
// the file does not parse.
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

// Servers may be nested inside others, so each level is rewritten by a call of its own.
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

// Keeps the bundle's list and changes only the address and port of its servers. When the list does
// not parse or has no server at the top level, one with a single local server is made.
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
    document.Accept(&printer);
    return printer.CStr();
}

std::string GameService::config(const WireBytes& bundleConfig, int updatePort)
{
    TiXmlDocument document;
    TiXmlElement* root = parseBundleXml(bundleConfig, document);
    // A file that parses but has another root is replaced too, as its attributes would not be a
    // config's.
    if (root == nullptr || std::string(root->Value()) != "config") {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config update_server_ip=\"127.0.0.1\" "
               "update_server_port=\"" + std::to_string(updatePort) + "\"/>\n";
    }
    root->SetAttribute("update_server_ip", "127.0.0.1");
    root->SetAttribute("update_server_port", updatePort);
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.CStr();
}

// Scans the folder for the files to serve, handing over the rewritten server list and config under
// their file names. A missing file reads as no bytes, which do not parse, so the made-up version
// is used for it.
ResourceList GameService::servedFiles(const std::string& resourceFolder, int updatePort, int gamePort)
{
    std::string folder = resourceFolder;
    if (folder.empty() || folder.back() != '/') folder += '/';
    const auto read = [&folder](const char* name) {
        std::ifstream in(folder + name, std::ios::binary);
        return WireBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    const std::string list = serverList(read("server_list.xml"), gamePort);
    const std::string configFile = config(read("config.xml"), updatePort);
    return ResourceList::scan(folder, {{"server_list.xml", WireBytes(list.begin(), list.end()), ""},
                                       {"config.xml", WireBytes(configFile.begin(), configFile.end()), ""}});
}

// The counterpart of serverList: reads back from a list the local ports it names. Empty when the
// list does not parse.
std::vector<int> GameService::localPorts(const WireBytes& list)
{
    std::vector<int> ports;
    TiXmlDocument document;
    if (const TiXmlElement* root = parseBundleXml(list, document)) collectPorts(root, ports);
    return ports;
}
