#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "service/ServerPlayer.h"

// The local server's players on disk, one SQLite database. Each save, each unit of saves, or
// each pass of units is one transaction, so a server killed mid-request comes back with every
// finished one and none half-written. A save writes only the tables of the player that changed
// since the file last held it.
class ServerStore
{
public:
    // Every table of the store's own, in the file's layout with the families' (see StoreLayout).
    static const char* const kSchema;

    // ":memory:" keeps nothing past the store's life. ok() is false when the file cannot be
    // opened, or is not laid out as this server keeps its players (a newer server's, or one
    // whose tables or columns differ): error() then names what differs.
    explicit ServerStore(const std::string& path);
    ~ServerStore();
    ServerStore(const ServerStore&) = delete;
    ServerStore& operator=(const ServerStore&) = delete;

    bool ok() const { return m_db != nullptr; }
    const std::string& error() const { return m_error; }
    // For the stores of state shared by all players; null when not open.
    sqlite3* database() const { return m_db; }

    // Every saved player, in id order. Empty, and the store no longer ok(), when the file cannot be
    // read whole (damaged, or a value in it that is not one the server writes): error() then says
    // so, names the table, row and column, and what to do.
    std::vector<ServerPlayer> load();
    // Closes the file for what was read from it elsewhere (the alliances) that is not whole.
    void refuseUnread(const std::string& problem);
    // Checkpoints the write-ahead log into the file and cuts it to nothing, as after a start-up's
    // writes; false when it could not be (a reader holds it). Nothing it holds is lost either way.
    bool truncateLog() const;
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

    // The units between these are one transaction, committed by endPass(): a pass of the server's
    // loop costs one commit, however many requests it answers. A unit that fails inside a pass
    // is rolled back alone. False when the commit fails: then everything the pass wrote is
    // rolled back, and load() reads the file as it was before the pass.
    void beginPass();
    bool endPass();
    // Ends the open pass without keeping any of it.
    void abandonPass();
    // How many transactions were committed so far.
    uint64_t commits() const { return m_commits; }

private:
    bool exec(const char* sql);
    sqlite3_stmt* prepare(const char* sql);
    bool fail();
    // Closes the file, with the message for error().
    void refuse(const std::string& message);
    bool writePlayer(const ServerPlayer& player, const ServerPlayer* last);
    // Opens the transaction, and in a pass the savepoint of the unit; false when it cannot.
    bool open();
    // Ends the transaction's life in this store after SQLite rolled it back on its own.
    void noteLostTransaction();

    std::string m_path;
    sqlite3* m_db = nullptr;
    std::string m_error;
    int64_t m_lastPlayerId = 0;
    // Each player as the file holds it, as the open pass's finished units have written it, and as
    // the open unit has.
    std::map<int64_t, ServerPlayer> m_written;
    std::map<int64_t, ServerPlayer> m_passWritten;
    std::map<int64_t, ServerPlayer> m_unitWritten;
    int m_depth = 0;
    bool m_open = false;
    bool m_unitFailed = false;
    bool m_inPass = false;
    bool m_passFailed = false;
    bool m_savepoint = false;
    uint64_t m_commits = 0;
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
