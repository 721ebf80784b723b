#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ServerPlayer.h"

// The local server's players on disk, one SQLite database. Each save, or each unit of saves, is
// one transaction, so a server killed mid-request comes back with every finished one and none
// half-written.
class ServerStore
{
public:
    // ":memory:" keeps nothing past the store's life. ok() is false when the file cannot be
    // opened or set up.
    explicit ServerStore(const std::string& path);
    ~ServerStore();
    ServerStore(const ServerStore&) = delete;
    ServerStore& operator=(const ServerStore&) = delete;

    bool ok() const { return m_db != nullptr; }
    const std::string& error() const { return m_error; }
    // For the stores of state shared by all players; null when not open.
    sqlite3* database() const { return m_db; }

    // Every saved player, in id order. Empty, and the store no longer ok(), when the file cannot
    // be read whole: error() then says so and what to do.
    std::vector<ServerPlayer> load();
    // The highest id of a player ever saved (loaded or saved since); 0 before any.
    int64_t lastPlayerId() const { return m_lastPlayerId; }
    // Empties every table, as a store never written: ids start again from the first.
    void clear();
    // Writes the player whole, replacing what was saved of it. False when it could not be.
    bool save(const ServerPlayer& player);
    // Runs the writes in the store's transaction; false when they or the transaction fail.
    bool write(const std::function<bool(sqlite3*)>& writes);

    // The writes between these are one transaction, committed by the outermost end (units nest).
    // A write that fails fails the whole unit: endUnit() then rolls all of it back and is false.
    void beginUnit();
    bool endUnit();

private:
    bool exec(const char* sql);
    sqlite3_stmt* prepare(const char* sql);
    bool fail();
    bool writePlayer(const ServerPlayer& player);
    template <typename Row>
    bool eachRow(const char* sql, Row row);

    std::string m_path;
    sqlite3* m_db = nullptr;
    std::string m_error;
    int64_t m_lastPlayerId = 0;
    // Each player as the file holds it, and as the open transaction has written it.
    std::map<int64_t, ServerPlayer> m_written;
    std::map<int64_t, ServerPlayer> m_unitWritten;
    int m_depth = 0;
    bool m_open = false;
    bool m_unitFailed = false;
    sqlite3_stmt* m_savePlayer = nullptr;
    sqlite3_stmt* m_raiseLastPlayer = nullptr;
    sqlite3_stmt* m_markSeeded = nullptr;
    sqlite3_stmt* m_clearBuildings = nullptr;
    sqlite3_stmt* m_saveBuilding = nullptr;
    sqlite3_stmt* m_clearOrders = nullptr;
    sqlite3_stmt* m_saveOrder = nullptr;
    sqlite3_stmt* m_clearTroops = nullptr;
    sqlite3_stmt* m_saveTroop = nullptr;
    sqlite3_stmt* m_clearResearches = nullptr;
    sqlite3_stmt* m_saveResearch = nullptr;
};
