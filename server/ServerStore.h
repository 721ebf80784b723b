#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "ServerPlayer.h"

// The local server's players on disk, one SQLite database. Each save is one transaction, so a
// server killed mid-request comes back with every finished save and none half-written.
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

    // Every saved player, in id order.
    std::vector<ServerPlayer> load();
    // Writes the player whole, replacing what was saved of it. False when it could not be.
    bool save(const ServerPlayer& player);

private:
    bool exec(const char* sql);
    sqlite3_stmt* prepare(const char* sql);
    bool fail();

    sqlite3* m_db = nullptr;
    std::string m_error;
    sqlite3_stmt* m_savePlayer = nullptr;
    sqlite3_stmt* m_clearBuildings = nullptr;
    sqlite3_stmt* m_saveBuilding = nullptr;
    sqlite3_stmt* m_clearOrders = nullptr;
    sqlite3_stmt* m_saveOrder = nullptr;
    sqlite3_stmt* m_clearTroops = nullptr;
    sqlite3_stmt* m_saveTroop = nullptr;
    sqlite3_stmt* m_clearResearches = nullptr;
    sqlite3_stmt* m_saveResearch = nullptr;
};
