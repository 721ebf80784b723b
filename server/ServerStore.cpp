/*
 * Keeps the players in an SQLite database: the constructor opens it, creates the tables and
 * prepares the write statements, load() reads the players back, and save() rewrites one player.
 * The methods share the connection m_db, and a null m_db means the store has failed: fail()
 * records the error and closes everything, after which save() returns false and load() gives an
 * empty list. A save is one transaction across the tables here and those of the other stores, so a
 * failed write at any table undoes the ones before it.
 */
#include "ServerStore.h"

#include <cstdint>
#include <map>

#include "AllianceStore.h"
#include "CampaignStore.h"
#include "HeroStore.h"
#include "ItemStore.h"
#include "QuestStore.h"
#include "GearStore.h"
#include "ShopStore.h"
#include "MapStore.h"
#include "PlayerSettingsStore.h"
#include "MailTables.h"

namespace {

// Runs whenever a store is opened. IF NOT EXISTS leaves a table already in the database as it is,
// so a column added here does not appear in an existing file. channel is unique but may be NULL,
// and SQLite lets many rows hold NULL there.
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
    " player INTEGER NOT NULL, id INTEGER NOT NULL, level INTEGER NOT NULL, PRIMARY KEY (player, id));";

// Guards a write transaction: leaving the scope early, as save() does on a failed statement, rolls
// back in the destructor unless commit() was called. open() must be checked first, since without a
// BEGIN each statement would commit on its own.
class Transaction
{
public:
    explicit Transaction(sqlite3* db) : m_db(db)
    {
        // IMMEDIATE takes the write lock now, so a locked database shows here and not halfway
        // through the writes.
        m_open = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Transaction()
    {
        if (m_open) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool open() const { return m_open; }
    bool commit()
    {
        if (!m_open) return false;
        // Cleared so that the destructor sends no ROLLBACK after this COMMIT; a second commit()
        // returns false.
        m_open = false;
        return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    sqlite3* m_db;
    bool m_open = false;
};

// Runs a bound statement to its end and makes it ready for the next binding.
bool stepDone(sqlite3_stmt* statement)
{
    const int rc = sqlite3_step(statement);
    // Without the reset the next bind on this statement would be refused. Clearing sets the
    // parameters to NULL, so no value carries over to the next row.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

// A NULL column becomes an empty string, the counterpart of save() storing an empty channel as
// NULL. The text is copied because SQLite's pointer does not outlive the next step.
std::string textColumn(sqlite3_stmt* statement, int column)
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text == nullptr ? std::string() : reinterpret_cast<const char*>(text);
}

int32_t int32Column(sqlite3_stmt* statement, int column)
{
    return static_cast<int32_t>(sqlite3_column_int64(statement, column));
}

}  // namespace

// A failure at any step leaves the store closed, with m_db null. NOMUTEX switches off SQLite's own
// locking of the connection, so two threads must not use the store at once.
ServerStore::ServerStore(const std::string& path)
{
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // Even a failed open usually hands back a connection, which holds the error text and has
        // to be closed; fail() does both.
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
    // REPLACE deletes an old row that clashes on id, but also one that clashes on username or
    // channel, so no two players may share either.
    m_savePlayer = prepare(
        "INSERT OR REPLACE INTO players (id, username, password, name, channel, city_row, city_column,"
        " food, silver, ore, militia, gold, farmers, merchants, miners, officers, alliance, last_order, chat_channel)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19)");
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

// The statements go before the connection, because sqlite3_close refuses to close while one is
// left. Both calls accept null, so this also works after fail().
ServerStore::~ServerStore()
{
    for (sqlite3_stmt* statement : {m_savePlayer, m_clearBuildings, m_saveBuilding, m_clearOrders, m_saveOrder, m_clearTroops, m_saveTroop,
                                       m_clearResearches, m_saveResearch})
        sqlite3_finalize(statement);
    sqlite3_close(m_db);
}

// Ends the store for good and returns false so that callers can chain it. The constructor can get
// here before the statements are prepared, so the members must start as null. A new statement
// member has to be added to the list and the reset here, and to the destructor.
bool ServerStore::fail()
{
    // Read before the close, since the text belongs to the connection.
    m_error = m_db != nullptr ? sqlite3_errmsg(m_db) : "out of memory";
    for (sqlite3_stmt* statement : {m_savePlayer, m_clearBuildings, m_saveBuilding, m_clearOrders, m_saveOrder, m_clearTroops, m_saveTroop,
                                       m_clearResearches, m_saveResearch})
        sqlite3_finalize(statement);
    m_savePlayer = m_clearBuildings = m_saveBuilding = m_clearOrders = m_saveOrder = m_clearTroops = m_saveTroop =
        m_clearResearches = m_saveResearch = nullptr;
    sqlite3_close(m_db);
    m_db = nullptr;
    return false;
}

// True only on success: one failed statement closes the database, and later calls return false at
// once.
bool ServerStore::exec(const char* sql)
{
    if (m_db == nullptr) return false;
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK || fail();
}

// Null when the SQL is refused or the store is already closed, so after one failure in the
// constructor the remaining prepares yield null too. load() finalizes its own statements; the
// members are left to the destructor or fail().
sqlite3_stmt* ServerStore::prepare(const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (m_db != nullptr && sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) fail();
    return statement;
}

std::vector<ServerPlayer> ServerStore::load()
{
    std::vector<ServerPlayer> players;
    if (m_db == nullptr) return players;
    // Maps a player's id to its index, not its address, since the vector moves its elements as it
    // grows: ids 3 and 8 get 0 and 1.
    std::map<int64_t, size_t> byId;
    sqlite3_stmt* statement = prepare(
        "SELECT id, username, password, name, channel, city_row, city_column, food, silver, ore, militia,"
        " gold, farmers, merchants, miners, officers, alliance, last_order, chat_channel FROM players ORDER BY id");
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        ServerPlayer p;
        p.id = sqlite3_column_int64(statement, 0);
        p.username = textColumn(statement, 1);
        p.password = textColumn(statement, 2);
        p.name = textColumn(statement, 3);
        p.channel = textColumn(statement, 4);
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
        byId[p.id] = players.size();
        players.push_back(std::move(p));
    }
    sqlite3_finalize(statement);

    statement = prepare("SELECT player, building, level FROM buildings ORDER BY player, position");
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        const auto owner = byId.find(sqlite3_column_int64(statement, 0));
        // A row whose player was not loaded is passed over; the same holds for the lists below.
        if (owner == byId.end()) continue;
        players[owner->second].buildings.emplace_back(int32Column(statement, 1), int32Column(statement, 2));
    }
    sqlite3_finalize(statement);

    statement = prepare("SELECT player, id, type, target, level, end_ms, duration FROM orders ORDER BY player, id");
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        const auto owner = byId.find(sqlite3_column_int64(statement, 0));
        if (owner == byId.end()) continue;
        ServerPlayer::Order order;
        order.id = int32Column(statement, 1);
        order.type = int32Column(statement, 2);
        order.building = int32Column(statement, 3);
        order.level = int32Column(statement, 4);
        order.end = sqlite3_column_int64(statement, 5);
        order.duration = sqlite3_column_int64(statement, 6);
        players[owner->second].orders.push_back(order);
    }
    sqlite3_finalize(statement);

    statement = prepare("SELECT player, id, count, wounded FROM troops ORDER BY player, id");
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        const auto owner = byId.find(sqlite3_column_int64(statement, 0));
        if (owner == byId.end()) continue;
        players[owner->second].troops.push_back(
            {int32Column(statement, 1), int32Column(statement, 2), int32Column(statement, 3)});
    }
    sqlite3_finalize(statement);

    statement = prepare("SELECT player, id, level FROM researches ORDER BY player, id");
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        const auto owner = byId.find(sqlite3_column_int64(statement, 0));
        if (owner == byId.end()) continue;
        players[owner->second].researches.emplace_back(int32Column(statement, 1), int32Column(statement, 2));
    }
    sqlite3_finalize(statement);
    // These come after the player rows, because MailTables::load() fills players already in the
    // vector.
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
    return players;
}

bool ServerStore::save(const ServerPlayer& p)
{
    if (m_db == nullptr) return false;
    // An early return below runs this object's destructor, which undoes the rows written so far.
    Transaction transaction(m_db);
    if (!transaction.open()) return false;
    sqlite3_stmt* s = m_savePlayer;
    sqlite3_bind_int64(s, 1, p.id);
    sqlite3_bind_text(s, 2, p.username.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 3, p.password.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 4, p.name.c_str(), -1, SQLITE_TRANSIENT);
    // An empty string counts as a value under UNIQUE, so a second player without a channel would
    // clash with the first; NULLs do not clash.
    if (p.channel.empty()) {
        sqlite3_bind_null(s, 5);
    } else {
        sqlite3_bind_text(s, 5, p.channel.c_str(), -1, SQLITE_TRANSIENT);
    }
    // The order must match parameters 6 to 19 of m_savePlayer: cityRow is ?6, food ?8, and the
    // fourteenth number, chatChannel, ?19.
    const int64_t numbers[] = {p.cityRow, p.cityColumn, p.food,   p.silver, p.ore,      p.militia,    p.gold,
                               p.farmers, p.merchants,  p.miners, p.officers, p.allianceId, p.lastOrderId, p.chatChannel};
    int column = 6;
    for (int64_t number : numbers) sqlite3_bind_int64(s, column++, number);
    if (!stepDone(s)) return false;

    // The old rows go first, so that an entry the player no longer has disappears and the plain
    // INSERTs meet no row with the same key. Orders, troops and researches follow the same
    // pattern.
    sqlite3_bind_int64(m_clearBuildings, 1, p.id);
    if (!stepDone(m_clearBuildings)) return false;
    int position = 0;
    for (const auto& [building, level] : p.buildings) {
        sqlite3_bind_int64(m_saveBuilding, 1, p.id);
        // Positions count from 0 in list order, and load() sorts by them to restore that order.
        sqlite3_bind_int(m_saveBuilding, 2, position++);
        sqlite3_bind_int(m_saveBuilding, 3, building);
        sqlite3_bind_int(m_saveBuilding, 4, level);
        if (!stepDone(m_saveBuilding)) return false;
    }

    sqlite3_bind_int64(m_clearOrders, 1, p.id);
    if (!stepDone(m_clearOrders)) return false;
    // Player and id form the key, so two orders with one id would fail the insert and with it the
    // whole save.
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

    sqlite3_bind_int64(m_clearTroops, 1, p.id);
    if (!stepDone(m_clearTroops)) return false;
    for (const ServerPlayer::Troop& troop : p.troops) {
        sqlite3_bind_int64(m_saveTroop, 1, p.id);
        sqlite3_bind_int(m_saveTroop, 2, troop.id);
        sqlite3_bind_int(m_saveTroop, 3, troop.count);
        sqlite3_bind_int(m_saveTroop, 4, troop.wounded);
        if (!stepDone(m_saveTroop)) return false;
    }

    sqlite3_bind_int64(m_clearResearches, 1, p.id);
    if (!stepDone(m_clearResearches)) return false;
    for (const auto& [research, level] : p.researches) {
        sqlite3_bind_int64(m_saveResearch, 1, p.id);
        sqlite3_bind_int(m_saveResearch, 2, research);
        sqlite3_bind_int(m_saveResearch, 3, level);
        if (!stepDone(m_saveResearch)) return false;
    }
    // These run inside the transaction opened above and must not begin their own, since SQLite
    // does not nest BEGIN. A false from one of them undoes the tables before it too.
    if (!MapStore::save(m_db, p)) return false;
    if (!PlayerSettingsStore::save(m_db, p)) return false;
    if (!MailTables::save(m_db, p)) return false;
    if (!CampaignStore::save(m_db, p)) return false;
    if (!ItemStore::save(m_db, p)) return false;
    if (!HeroStore::save(m_db, p)) return false;
    if (!QuestStore::save(m_db, p)) return false;
    if (!GearStore::save(m_db, p)) return false;
    if (!ShopStore::save(m_db, p)) return false;
    if (!AllianceStore::saveHelp(m_db, p)) return false;
    return transaction.commit();
}
