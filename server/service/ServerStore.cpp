#include "service/ServerStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "account/HeroStore.h"
#include "account/PlayerSettingsStore.h"
#include "alliance/AllianceStore.h"
#include "campaign/CampaignStore.h"
#include "gear/GearStore.h"
#include "items/ItemStore.h"
#include "items/ShopStore.h"
#include "mail/MailTables.h"
#include "map/MapStore.h"
#include "quests/QuestStore.h"
#include "service/StoreLayout.h"
#include "service/StoreRow.h"
#include "service/StoreStatement.h"
#include "service/StoreText.h"
#include "troops/TroopStore.h"

const char* const ServerStore::kSchema =
    "CREATE TABLE IF NOT EXISTS players ("
    " id INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE, password TEXT NOT NULL, name TEXT NOT NULL,"
    " channel TEXT UNIQUE, city_row INTEGER, city_column INTEGER, food INTEGER, silver INTEGER,"
    " ore INTEGER, militia INTEGER, gold INTEGER, farmers INTEGER, merchants INTEGER, miners INTEGER,"
    " officers INTEGER, alliance INTEGER, last_order INTEGER, chat_channel INTEGER,"
    // When the stores were last counted; NULL in rows of files from before they were kept.
    " food_stamp INTEGER, silver_stamp INTEGER, ore_stamp INTEGER, militia_stamp INTEGER,"
    // The parts of a unit the stores had begun then; NULL for none.
    " resource_carries TEXT);"
    "CREATE TABLE IF NOT EXISTS buildings ("
    " player INTEGER NOT NULL, position INTEGER NOT NULL, building INTEGER NOT NULL, level INTEGER NOT NULL,"
    " PRIMARY KEY (player, position));"
    "CREATE TABLE IF NOT EXISTS orders ("
    " player INTEGER NOT NULL, id INTEGER NOT NULL, type INTEGER NOT NULL, target INTEGER NOT NULL,"
    " level INTEGER NOT NULL, end_ms INTEGER NOT NULL, duration INTEGER NOT NULL,"
    " PRIMARY KEY (player, id));"
    "CREATE TABLE IF NOT EXISTS troops ("
    " player INTEGER NOT NULL, id INTEGER NOT NULL, count INTEGER NOT NULL, wounded INTEGER NOT NULL,"
    " PRIMARY KEY (player, id));"
    "CREATE TABLE IF NOT EXISTS researches ("
    " player INTEGER NOT NULL, id INTEGER NOT NULL, level INTEGER NOT NULL, PRIMARY KEY (player, id));"
    // The highest player id ever given, so that no id is given twice.
    "CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    // The server's own players; a player is one from its first save on.
    "CREATE TABLE IF NOT EXISTS seeded_players (player INTEGER PRIMARY KEY);";

namespace {

// The write-ahead log is checkpointed into the file once it holds this many pages, and cut back
// to this size after: on a small disk, space freed stays space to play in, not log grown once
// and kept. A pass writes a few pages, so a checkpoint is one pass in many.
constexpr int kCheckpointPages = 64;
constexpr int kLogBytes = 256 * 1024;

// Runs a bound statement to its end and makes it ready for the next binding.
bool stepDone(sqlite3_stmt* statement)
{
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

// Deletes the player's rows of one table.
bool clearRows(sqlite3_stmt* clear, int64_t player)
{
    sqlite3_bind_int64(clear, 1, player);
    return stepDone(clear);
}

// The columns of the players table but the stores' stamps and carries.
auto rowOf(const ServerPlayer& p)
{
    return std::tie(p.username, p.password, p.name, p.channel, p.cityRow, p.cityColumn, p.food, p.silver, p.ore,
                    p.militia, p.gold, p.farmers, p.merchants, p.miners, p.officers, p.allianceId, p.lastOrderId,
                    p.chatChannel);
}

// Whether the row must be written for the stores' stamps and carries alone. Moved by a count that
// changed no amount, they need no write: counted from the file's older stamp, the stores come to
// the same amounts, as long as nothing their rates depend on has changed since.
bool stampsMatter(const ServerPlayer& p, const ServerPlayer& last)
{
    if (p.resourceStamps == last.resourceStamps && p.resourceCarries == last.resourceCarries) return false;
    for (const int64_t stamp : last.resourceStamps) {
        if (stamp == ServerPlayer::kUnstamped) return true;
    }
    return p.buildings != last.buildings || p.researches != last.researches || p.troops != last.troops ||
           p.map.marches != last.map.marches || p.hero.boosts != last.hero.boosts ||
           p.unseenRateChanges != last.unseenRateChanges;
}

// The carries with the divisor each is the remainder of, in the order the file keeps them.
std::vector<std::pair<int64_t*, int64_t>> carriesOf(ServerPlayer::Carries& c)
{
    constexpr int64_t kHour = 3600000;
    std::vector<std::pair<int64_t*, int64_t>> all;
    for (int64_t& made : c.made) all.emplace_back(&made, kHour);
    for (int64_t& boost : c.madeBoost) all.emplace_back(&boost, 1000);
    all.insert(all.end(), {{&c.eaten, kHour}, {&c.relief, 1000}, {&c.eatenBoost, 1000}});
    return all;
}

// The carries as numbers apart by spaces; empty when there are none.
std::string carriesText(ServerPlayer::Carries carries)
{
    if (carries == ServerPlayer::Carries{}) return {};
    std::string text;
    for (const auto& [value, divisor] : carriesOf(carries)) {
        if (!text.empty()) text.push_back(' ');
        text.append(std::to_string(*value));
    }
    return text;
}

// False when the text is not the carries as written: too few or many numbers, or a remainder as
// large as its divisor.
bool readCarries(const std::string& text, ServerPlayer::Carries& carries)
{
    carries = {};
    if (text.empty()) return true;
    const char* at = text.c_str();
    for (const auto& [value, divisor] : carriesOf(carries)) {
        char* end = nullptr;
        errno = 0;
        const long long read = std::strtoll(at, &end, 10);
        if (end == at || errno != 0 || read <= -divisor || read >= divisor) return false;
        *value = read;
        at = end;
    }
    return *at == '\0';
}

}  // namespace

ServerStore::ServerStore(const std::string& path) : m_path(path)
{
    // Passwords are in it: the file and the journal files SQLite makes beside it with its mode
    // are the owner's alone, an older file's too.
    if (path != ":memory:" && !path.empty()) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::fchmod(fd, 0600);
            ::close(fd);
        }
        for (const char* suffix : {"-wal", "-shm"}) ::chmod((path + suffix).c_str(), 0600);
    }
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        fail();
        return;
    }
    // A killed process loses no committed transaction in WAL mode at NORMAL; only a power cut
    // could take the last ones.
    const std::string logLimits = "PRAGMA journal_size_limit=" + std::to_string(kLogBytes) +
                                  "; PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages);
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL") || !exec(logLimits.c_str()))
        return;
    // A file laid out otherwise than the server reads it would be read as empty tables, or have
    // fresh ones made beside the renamed old: it is refused before anything is read or written.
    const std::string layout = StoreLayout::settle(m_db);
    if (!layout.empty()) {
        refuse(m_path + " is not laid out as this server keeps its players (" + layout +
               "); nothing was started on it. Start the server that wrote it, or put back a backup of the file "
               "(with its -wal file) before starting again");
        return;
    }
    // What an earlier run left in the log is in the file from here on.
    truncateLog();
    m_savePlayer = prepare(
        "INSERT INTO players (id, username, password, name, channel, city_row, city_column,"
        " food, silver, ore, militia, gold, farmers, merchants, miners, officers, alliance, last_order, chat_channel,"
        " food_stamp, silver_stamp, ore_stamp, militia_stamp, resource_carries)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23,"
        " ?24)"
        // An update in place: a clash of name or channel fails the save instead of deleting the other player.
        " ON CONFLICT (id) DO UPDATE SET username = ?2, password = ?3, name = ?4, channel = ?5, city_row = ?6,"
        " city_column = ?7, food = ?8, silver = ?9, ore = ?10, militia = ?11, gold = ?12, farmers = ?13,"
        " merchants = ?14, miners = ?15, officers = ?16, alliance = ?17, last_order = ?18, chat_channel = ?19,"
        " food_stamp = ?20, silver_stamp = ?21, ore_stamp = ?22, militia_stamp = ?23, resource_carries = ?24");
    m_raiseLastPlayer = prepare(
        "INSERT INTO counters (name, value) VALUES ('last_player', ?1)"
        " ON CONFLICT (name) DO UPDATE SET value = max(value, excluded.value)");
    m_markSeeded = prepare("INSERT OR IGNORE INTO seeded_players (player) VALUES (?1)");
    m_clearBuildings = prepare("DELETE FROM buildings WHERE player = ?1");
    m_saveBuilding = prepare("INSERT INTO buildings (player, position, building, level) VALUES (?1, ?2, ?3, ?4)");
    m_clearOrders = prepare("DELETE FROM orders WHERE player = ?1");
    m_clearTroops = prepare("DELETE FROM troops WHERE player = ?1");
    m_saveTroop = prepare("INSERT INTO troops (player, id, count, wounded) VALUES (?1, ?2, ?3, ?4)");
    m_clearResearches = prepare("DELETE FROM researches WHERE player = ?1");
    m_saveResearch = prepare("INSERT INTO researches (player, id, level) VALUES (?1, ?2, ?3)");
    m_saveOrder = prepare(
        "INSERT INTO orders (player, id, type, target, level, end_ms, duration) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
}

ServerStore::~ServerStore()
{
    // The families' kept statements with the store's own.
    StoreStatement::finalizeAll(m_db);
    sqlite3_close(m_db);
}

bool ServerStore::fail()
{
    m_error = m_path + ": " + (m_db != nullptr ? sqlite3_errmsg(m_db) : "out of memory");
    StoreStatement::finalizeAll(m_db);
    m_savePlayer = m_raiseLastPlayer = m_markSeeded = m_clearBuildings = m_saveBuilding = m_clearOrders = m_saveOrder = m_clearTroops = m_saveTroop =
        m_clearResearches = m_saveResearch = nullptr;
    sqlite3_close(m_db);
    m_db = nullptr;
    return false;
}

bool ServerStore::exec(const char* sql)
{
    if (m_db == nullptr) return false;
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK || fail();
}

sqlite3_stmt* ServerStore::prepare(const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (m_db != nullptr && sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) fail();
    return statement;
}

void ServerStore::refuse(const std::string& message)
{
    fail();
    m_error = message;
}

void ServerStore::refuseUnread(const std::string& problem)
{
    refuse(m_path + " cannot be read whole (" + problem +
           "); nothing was started on it. Correct or delete that row with sqlite3, or put back a backup of the "
           "file (with its -wal file) before starting again");
}

bool ServerStore::truncateLog() const
{
    return m_db != nullptr &&
           sqlite3_exec(m_db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::vector<ServerPlayer> ServerStore::load()
{
    std::vector<ServerPlayer> players;
    if (m_db == nullptr) return players;
    // A damaged page would otherwise end a table early, or lose the rows of any family's table
    // without a word: the whole file is checked before anything is taken from it.
    bool whole = false;
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
        whole = whole || StoreText::column(check, 0) == "ok";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE || !whole) {
        const std::string why = rc != SQLITE_DONE ? sqlite3_errmsg(m_db) : "it is damaged";
        refuse(m_path + " cannot be read whole (" + why +
               "); nothing was started on it. Check it with sqlite3 and \"PRAGMA integrity_check\", and put back a "
               "backup of the file (with its -wal file) before starting again");
        return {};
    }
    std::map<int64_t, size_t> byId;
    // Each row of a table of the player's parts, with the player it belongs to; a row of no
    // loaded player is passed over.
    const auto owned = [&](StoreRow& row) -> ServerPlayer* {
        const auto owner = byId.find(row.int64(0));
        return owner != byId.end() && row.ok() ? &players[owner->second] : nullptr;
    };
    std::string problem = StoreRow::each(
        m_db, "players",
        "SELECT id, username, password, name, channel, city_row, city_column, food, silver, ore, militia,"
        " gold, farmers, merchants, miners, officers, alliance, last_order, chat_channel,"
        " food_stamp, silver_stamp, ore_stamp, militia_stamp, resource_carries, rowid FROM players ORDER BY id",
        [&](StoreRow& row) {
            ServerPlayer p;
            p.id = row.int64(0);
            p.username = row.text(1);
            p.password = row.text(2);
            p.name = row.text(3);
            p.channel = row.text(4);
            p.cityRow = row.int32(5);
            p.cityColumn = row.int32(6);
            p.food = row.int64(7);
            p.silver = row.int64(8);
            p.ore = row.int64(9);
            p.militia = row.int64(10);
            p.gold = row.int32(11);
            p.farmers = row.int32(12);
            p.merchants = row.int32(13);
            p.miners = row.int32(14);
            p.officers = row.int32(15);
            p.allianceId = row.int64(16);
            p.lastOrderId = row.int32(17);
            p.chatChannel = row.int32(18);
            for (size_t i = 0; i < p.resourceStamps.size(); ++i)
                p.resourceStamps[i] = row.int64Or(19 + static_cast<int>(i), ServerPlayer::kUnstamped);
            row.check(readCarries(row.text(23), p.resourceCarries), 23, "the stores' carries");
            if (!row.ok()) return;
            m_lastPlayerId = std::max(m_lastPlayerId, p.id);
            byId[p.id] = players.size();
            players.push_back(std::move(p));
        });
    const auto also = [&problem](std::string next) {
        if (problem.empty()) problem = std::move(next);
    };
    if (problem.empty()) {
        also(StoreRow::each(m_db, "counters", "SELECT value, rowid FROM counters WHERE name = 'last_player'",
                            [this](StoreRow& row) { m_lastPlayerId = std::max(m_lastPlayerId, row.int64(0)); }));
    }
    if (problem.empty()) {
        also(StoreRow::each(m_db, "buildings",
                            "SELECT player, building, level, rowid FROM buildings ORDER BY player, position",
                            [&](StoreRow& row) {
                                ServerPlayer* p = owned(row);
                                const int32_t building = row.int32(1);
                                const int32_t level = row.int32(2);
                                if (p != nullptr && row.ok()) p->buildings.emplace_back(building, level);
                            }));
    }
    if (problem.empty()) {
        also(StoreRow::each(m_db, "orders",
                            "SELECT player, id, type, target, level, end_ms, duration, rowid FROM orders"
                            " ORDER BY player, id",
                            [&](StoreRow& row) {
                                ServerPlayer* p = owned(row);
                                ServerPlayer::Order order;
                                order.id = row.int32(1);
                                order.type = row.int32(2);
                                order.building = row.int32(3);
                                order.level = row.int32(4);
                                order.end = row.int64(5);
                                order.duration = row.int64(6);
                                if (p != nullptr && row.ok()) p->orders.push_back(order);
                            }));
    }
    if (problem.empty()) {
        also(StoreRow::each(m_db, "troops", "SELECT player, id, count, wounded, rowid FROM troops ORDER BY player, id",
                            [&](StoreRow& row) {
                                ServerPlayer* p = owned(row);
                                const ServerPlayer::Troop troop{row.int32(1), row.int32(2), row.int32(3)};
                                if (p != nullptr && row.ok()) p->troops.push_back(troop);
                            }));
    }
    if (problem.empty()) {
        also(StoreRow::each(m_db, "researches", "SELECT player, id, level, rowid FROM researches ORDER BY player, id",
                            [&](StoreRow& row) {
                                ServerPlayer* p = owned(row);
                                const int32_t research = row.int32(1);
                                const int32_t level = row.int32(2);
                                if (p != nullptr && row.ok()) p->researches.emplace_back(research, level);
                            }));
    }
    if (problem.empty()) {
        also(StoreRow::each(m_db, "seeded_players", "SELECT player, rowid FROM seeded_players", [&](StoreRow& row) {
            if (ServerPlayer* p = owned(row)) p->seeded = true;
        }));
    }
    // Each family's tables in turn; the first that cannot be read whole ends the load.
    for (auto family : {MapStore::load, PlayerSettingsStore::load, MailTables::load, CampaignStore::load,
                        ItemStore::load, HeroStore::load, QuestStore::load, GearStore::load, ShopStore::load,
                        AllianceStore::loadHelp, TroopStore::load}) {
        if (problem.empty()) problem = family(m_db, players);
    }
    if (!problem.empty()) {
        refuseUnread(problem);
        return {};
    }
    // Read inside an open pass, the players are as its transaction holds them.
    std::map<int64_t, ServerPlayer>& held = m_open ? m_passWritten : m_written;
    held.clear();
    for (const ServerPlayer& player : players) held.emplace(player.id, player);
    return players;
}

void ServerStore::beginUnit()
{
    if (m_depth++ == 0) m_unitFailed = false;
}

bool ServerStore::endUnit()
{
    if (m_depth == 0 || --m_depth > 0) return !m_unitFailed;
    std::map<int64_t, ServerPlayer> written = std::move(m_unitWritten);
    m_unitWritten.clear();
    if (m_inPass) {
        if (m_savepoint) {
            m_savepoint = false;
            if (m_unitFailed) StoreStatement::run(m_db, "ROLLBACK TO unit");
            StoreStatement::run(m_db, "RELEASE unit");
        }
        // Some failures roll the whole transaction back, the pass's earlier units with it.
        if (m_open && sqlite3_get_autocommit(m_db) != 0) noteLostTransaction();
        // A unit of a pass that is lost is lost too, though its own writes went well.
        if (m_unitFailed || m_passFailed) return false;
        for (auto& [id, player] : written) m_passWritten.insert_or_assign(id, std::move(player));
        return true;
    }
    if (!m_open) return !m_unitFailed;
    m_open = false;
    if (!m_unitFailed && StoreStatement::run(m_db, "COMMIT")) {
        for (auto& [id, player] : written) m_written.insert_or_assign(id, std::move(player));
        ++m_commits;
        return true;
    }
    StoreStatement::run(m_db, "ROLLBACK");
    m_unitFailed = true;
    return false;
}

void ServerStore::beginPass()
{
    m_inPass = true;
    m_passFailed = false;
}

bool ServerStore::endPass()
{
    m_inPass = false;
    std::map<int64_t, ServerPlayer> written = std::move(m_passWritten);
    m_passWritten.clear();
    if (!m_open) return !m_passFailed;
    m_open = false;
    if (!m_passFailed && StoreStatement::run(m_db, "COMMIT")) {
        for (auto& [id, player] : written) m_written.insert_or_assign(id, std::move(player));
        ++m_commits;
        return true;
    }
    StoreStatement::run(m_db, "ROLLBACK");
    return false;
}

void ServerStore::abandonPass()
{
    m_passFailed = true;
    endPass();
}

void ServerStore::noteLostTransaction()
{
    m_open = false;
    m_savepoint = false;
    m_passWritten.clear();
    m_passFailed = true;
}

bool ServerStore::open()
{
    if (!m_open) m_open = StoreStatement::run(m_db, "BEGIN IMMEDIATE");
    if (m_open && m_inPass && !m_savepoint)
        m_savepoint = StoreStatement::run(m_db, "SAVEPOINT unit");
    return m_open && (m_savepoint || !m_inPass);
}

bool ServerStore::write(const std::function<bool(sqlite3*)>& writes)
{
    beginUnit();
    // A unit that failed once writes nothing more: all of it is rolled back at its end.
    if (m_db == nullptr || m_unitFailed || !open() || !writes(m_db)) m_unitFailed = true;
    return endUnit();
}

bool ServerStore::save(const ServerPlayer& player)
{
    // A player as it was last written needs no writing: most requests that may change one
    // change nothing.
    const ServerPlayer* last = nullptr;
    for (const std::map<int64_t, ServerPlayer>* written : {&m_unitWritten, &m_passWritten, &m_written}) {
        const auto found = written->find(player.id);
        if (found == written->end()) continue;
        last = &found->second;
        break;
    }
    if (last != nullptr && *last == player) {
        beginUnit();
        return endUnit();
    }
    const bool saved = write([this, &player, last](sqlite3*) {
        if (!writePlayer(player, last)) return false;
        // Known as written once its transaction commits.
        m_unitWritten.insert_or_assign(player.id, player);
        return true;
    });
    if (saved) m_lastPlayerId = std::max(m_lastPlayerId, player.id);
    return saved;
}

bool ServerStore::writePlayer(const ServerPlayer& p, const ServerPlayer* last)
{
    // Each table of the player is written only when its part differs from what the file holds:
    // a request changes one or two of them, and rewriting the rest was most of a save's cost.
    const auto changed = [&p, last](auto member) { return last == nullptr || (*last).*member != p.*member; };
    if (last == nullptr || rowOf(*last) != rowOf(p) || stampsMatter(p, *last)) {
        sqlite3_stmt* s = m_savePlayer;
        sqlite3_bind_int64(s, 1, p.id);
        StoreText::bind(s, 2, p.username);
        StoreText::bind(s, 3, p.password);
        StoreText::bind(s, 4, p.name);
        if (p.channel.empty()) {
            sqlite3_bind_null(s, 5);
        } else {
            StoreText::bind(s, 5, p.channel);
        }
        const int64_t numbers[] = {p.cityRow, p.cityColumn, p.food,      p.silver,     p.ore,
                                   p.militia, p.gold,       p.farmers,   p.merchants,  p.miners,
                                   p.officers, p.allianceId, p.lastOrderId, p.chatChannel};
        int column = 6;
        for (int64_t number : numbers) sqlite3_bind_int64(s, column++, number);
        for (int64_t stamp : p.resourceStamps) {
            if (stamp == ServerPlayer::kUnstamped) {
                sqlite3_bind_null(s, column++);
            } else {
                sqlite3_bind_int64(s, column++, stamp);
            }
        }
        const std::string carries = carriesText(p.resourceCarries);
        if (carries.empty()) {
            sqlite3_bind_null(s, column++);
        } else {
            StoreText::bind(s, column++, carries);
        }
        if (!stepDone(s)) return false;
    }
    if (p.id > m_lastPlayerId) {
        sqlite3_bind_int64(m_raiseLastPlayer, 1, p.id);
        if (!stepDone(m_raiseLastPlayer)) return false;
    }
    if (p.seeded && (last == nullptr || !last->seeded)) {
        sqlite3_bind_int64(m_markSeeded, 1, p.id);
        if (!stepDone(m_markSeeded)) return false;
    }
    if (changed(&ServerPlayer::buildings)) {
        if (!clearRows(m_clearBuildings, p.id)) return false;
        int position = 0;
        for (const auto& [building, level] : p.buildings) {
            sqlite3_bind_int64(m_saveBuilding, 1, p.id);
            sqlite3_bind_int(m_saveBuilding, 2, position++);
            sqlite3_bind_int(m_saveBuilding, 3, building);
            sqlite3_bind_int(m_saveBuilding, 4, level);
            if (!stepDone(m_saveBuilding)) return false;
        }
    }
    if (changed(&ServerPlayer::orders)) {
        if (!clearRows(m_clearOrders, p.id)) return false;
        for (const ServerPlayer::Order& order : p.orders) {
            sqlite3_bind_int64(m_saveOrder, 1, p.id);
            sqlite3_bind_int(m_saveOrder, 2, order.id);
            sqlite3_bind_int(m_saveOrder, 3, order.type);
            sqlite3_bind_int(m_saveOrder, 4, order.building);
            sqlite3_bind_int(m_saveOrder, 5, order.level);
            sqlite3_bind_int64(m_saveOrder, 6, order.end);
            sqlite3_bind_int64(m_saveOrder, 7, order.duration);
            if (!stepDone(m_saveOrder)) return false;
        }
    }
    if (changed(&ServerPlayer::troops)) {
        if (!clearRows(m_clearTroops, p.id)) return false;
        for (const ServerPlayer::Troop& troop : p.troops) {
            sqlite3_bind_int64(m_saveTroop, 1, p.id);
            sqlite3_bind_int(m_saveTroop, 2, troop.id);
            sqlite3_bind_int(m_saveTroop, 3, troop.count);
            sqlite3_bind_int(m_saveTroop, 4, troop.wounded);
            if (!stepDone(m_saveTroop)) return false;
        }
    }
    if (changed(&ServerPlayer::researches)) {
        if (!clearRows(m_clearResearches, p.id)) return false;
        for (const auto& [research, level] : p.researches) {
            sqlite3_bind_int64(m_saveResearch, 1, p.id);
            sqlite3_bind_int(m_saveResearch, 2, research);
            sqlite3_bind_int(m_saveResearch, 3, level);
            if (!stepDone(m_saveResearch)) return false;
        }
    }
    // The mail tables keep their own account of which mails changed.
    return (!changed(&ServerPlayer::map) || MapStore::save(m_db, p)) &&
           (!changed(&ServerPlayer::settings) || PlayerSettingsStore::save(m_db, p)) &&
           (!changed(&ServerPlayer::mailBox) || MailTables::save(m_db, p)) &&
           (!changed(&ServerPlayer::campaign) || CampaignStore::save(m_db, p)) &&
           (!changed(&ServerPlayer::items) || ItemStore::save(m_db, p)) &&
           (!changed(&ServerPlayer::hero) || HeroStore::save(m_db, p)) &&
           (!changed(&ServerPlayer::quests) || QuestStore::save(m_db, p)) &&
           (!changed(&ServerPlayer::gear) || GearStore::save(m_db, p)) &&
           (!changed(&ServerPlayer::shop) || ShopStore::save(m_db, p)) &&
           (!changed(&ServerPlayer::allianceHelp) || AllianceStore::saveHelp(m_db, p)) &&
           (!changed(&ServerPlayer::healEnd) || TroopStore::save(m_db, p));
}

void ServerStore::clear()
{
    m_lastPlayerId = 0;
    // Ids start again from the first: a new player must not pass for one written before.
    m_written.clear();
    m_passWritten.clear();
    m_unitWritten.clear();
    if (m_db == nullptr) return;
    std::vector<std::string> tables;
    sqlite3_stmt* names = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", -1,
                           &names, nullptr) == SQLITE_OK) {
        while (sqlite3_step(names) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(names, 0)));
    }
    sqlite3_finalize(names);
    for (const std::string& table : tables) {
        const std::string sql = "DELETE FROM \"" + table + "\"";
        sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    }
}
