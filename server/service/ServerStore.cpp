#include "service/ServerStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "alliance/AllianceStore.h"
#include "campaign/CampaignStore.h"
#include "account/HeroStore.h"
#include "items/ItemStore.h"
#include "quests/QuestStore.h"
#include "gear/GearStore.h"
#include "items/ShopStore.h"
#include "map/MapStore.h"
#include "account/PlayerSettingsStore.h"
#include "mail/MailTables.h"
#include "service/StoreStatement.h"
#include "service/StoreText.h"

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS players ("
    " id INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE, password TEXT NOT NULL, name TEXT NOT NULL,"
    " channel TEXT UNIQUE, city_row INTEGER, city_column INTEGER, food INTEGER, silver INTEGER,"
    " ore INTEGER, militia INTEGER, gold INTEGER, farmers INTEGER, merchants INTEGER, miners INTEGER,"
    " officers INTEGER, alliance INTEGER, last_order INTEGER, chat_channel INTEGER);"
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

// The columns of the players table.
auto rowOf(const ServerPlayer& p)
{
    return std::tie(p.username, p.password, p.name, p.channel, p.cityRow, p.cityColumn, p.food, p.silver, p.ore,
                    p.militia, p.gold, p.farmers, p.merchants, p.miners, p.officers, p.allianceId, p.lastOrderId,
                    p.chatChannel);
}

int32_t int32Column(sqlite3_stmt* statement, int column)
{
    return static_cast<int32_t>(sqlite3_column_int64(statement, column));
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
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL") || !exec(kSchema)) return;
    // Each family's tables, one line each.
    for (const char* schema : {
             MapStore::kSchema,
             PlayerSettingsStore::kSchema,
             MailTables::kSchema,
             CampaignStore::kSchema,
             ItemStore::kSchema,
             HeroStore::kSchema,
             QuestStore::kSchema,
             GearStore::kSchema,
             ShopStore::kSchema,
             AllianceStore::kHelpSchema,
         }) {
        if (!exec(schema)) return;
    }
    m_savePlayer = prepare(
        "INSERT INTO players (id, username, password, name, channel, city_row, city_column,"
        " food, silver, ore, militia, gold, farmers, merchants, miners, officers, alliance, last_order, chat_channel)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)"
        // An update in place: a clash of name or channel fails the save instead of deleting the other player.
        " ON CONFLICT (id) DO UPDATE SET username = ?2, password = ?3, name = ?4, channel = ?5, city_row = ?6,"
        " city_column = ?7, food = ?8, silver = ?9, ore = ?10, militia = ?11, gold = ?12, farmers = ?13,"
        " merchants = ?14, miners = ?15, officers = ?16, alliance = ?17, last_order = ?18, chat_channel = ?19");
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

// Steps a query through all its rows; false when it could not be prepared or a row could not
// be read, which is never taken for the end of the table.
template <typename Row>
bool ServerStore::eachRow(const char* sql, Row row)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        row(statement);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

std::vector<ServerPlayer> ServerStore::load()
{
    std::vector<ServerPlayer> players;
    if (m_db == nullptr) return players;
    // A damaged page would otherwise end a table early, or lose the rows of any family's table
    // without a word: the whole file is checked before anything is taken from it.
    bool whole = false;
    const bool checked = eachRow("PRAGMA quick_check", [&whole](sqlite3_stmt* row) {
        whole = whole || StoreText::column(row, 0) == "ok";
    });
    std::map<int64_t, size_t> byId;
    const bool read = checked && whole &&
        eachRow("SELECT id, username, password, name, channel, city_row, city_column, food, silver, ore, militia,"
                " gold, farmers, merchants, miners, officers, alliance, last_order, chat_channel FROM players ORDER BY id",
                [&](sqlite3_stmt* statement) {
                    ServerPlayer p;
                    p.id = sqlite3_column_int64(statement, 0);
                    p.username = StoreText::column(statement, 1);
                    p.password = StoreText::column(statement, 2);
                    p.name = StoreText::column(statement, 3);
                    p.channel = StoreText::column(statement, 4);
                    p.cityRow = int32Column(statement, 5);
                    p.cityColumn = int32Column(statement, 6);
                    p.food = sqlite3_column_int64(statement, 7);
                    p.silver = sqlite3_column_int64(statement, 8);
                    p.ore = sqlite3_column_int64(statement, 9);
                    p.militia = sqlite3_column_int64(statement, 10);
                    p.gold = int32Column(statement, 11);
                    p.farmers = int32Column(statement, 12);
                    p.merchants = int32Column(statement, 13);
                    p.miners = int32Column(statement, 14);
                    p.officers = int32Column(statement, 15);
                    p.allianceId = sqlite3_column_int64(statement, 16);
                    p.lastOrderId = int32Column(statement, 17);
                    p.chatChannel = int32Column(statement, 18);
                    m_lastPlayerId = std::max(m_lastPlayerId, p.id);
                    byId[p.id] = players.size();
                    players.push_back(std::move(p));
                }) &&
        eachRow("SELECT value FROM counters WHERE name = 'last_player'", [this](sqlite3_stmt* statement) {
            m_lastPlayerId = std::max<int64_t>(m_lastPlayerId, sqlite3_column_int64(statement, 0));
        }) &&
        eachRow("SELECT player, building, level FROM buildings ORDER BY player, position", [&](sqlite3_stmt* statement) {
            const auto owner = byId.find(sqlite3_column_int64(statement, 0));
            if (owner == byId.end()) return;
            players[owner->second].buildings.emplace_back(int32Column(statement, 1), int32Column(statement, 2));
        }) &&
        eachRow("SELECT player, id, type, target, level, end_ms, duration FROM orders ORDER BY player, id",
                [&](sqlite3_stmt* statement) {
                    const auto owner = byId.find(sqlite3_column_int64(statement, 0));
                    if (owner == byId.end()) return;
                    ServerPlayer::Order order;
                    order.id = int32Column(statement, 1);
                    order.type = int32Column(statement, 2);
                    order.building = int32Column(statement, 3);
                    order.level = int32Column(statement, 4);
                    order.end = sqlite3_column_int64(statement, 5);
                    order.duration = sqlite3_column_int64(statement, 6);
                    players[owner->second].orders.push_back(order);
                }) &&
        eachRow("SELECT player, id, count, wounded FROM troops ORDER BY player, id", [&](sqlite3_stmt* statement) {
            const auto owner = byId.find(sqlite3_column_int64(statement, 0));
            if (owner == byId.end()) return;
            players[owner->second].troops.push_back(
                {int32Column(statement, 1), int32Column(statement, 2), int32Column(statement, 3)});
        }) &&
        eachRow("SELECT player, id, level FROM researches ORDER BY player, id", [&](sqlite3_stmt* statement) {
            const auto owner = byId.find(sqlite3_column_int64(statement, 0));
            if (owner == byId.end()) return;
            players[owner->second].researches.emplace_back(int32Column(statement, 1), int32Column(statement, 2));
        }) &&
        eachRow("SELECT player FROM seeded_players", [&](sqlite3_stmt* statement) {
            const auto owner = byId.find(sqlite3_column_int64(statement, 0));
            if (owner != byId.end()) players[owner->second].seeded = true;
        });
    if (!read) {
        const std::string why = !checked || whole ? sqlite3_errmsg(m_db) : "it is damaged";
        fail();
        m_error = m_path + " cannot be read whole (" + why +
                  "); nothing was started on it. Check it with sqlite3 and \"PRAGMA integrity_check\", and put back a "
                  "backup of the file (with its -wal file) before starting again";
        return {};
    }
    MapStore::load(m_db, players);
    PlayerSettingsStore::load(m_db, players);
    MailTables::load(m_db, players);
    CampaignStore::load(m_db, players);
    ItemStore::load(m_db, players);
    HeroStore::load(m_db, players);
    QuestStore::load(m_db, players);
    GearStore::load(m_db, players);
    ShopStore::load(m_db, players);
    AllianceStore::loadHelp(m_db, players);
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
    if (last == nullptr || rowOf(*last) != rowOf(p)) {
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
           (!changed(&ServerPlayer::allianceHelp) || AllianceStore::saveHelp(m_db, p));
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
