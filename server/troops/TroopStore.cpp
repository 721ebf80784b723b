/*
 * Keeps one row per player with the time his hospital is done healing: save() writes it from
 * healEnd, and load() puts it back into players already in the vector.
 */
#include "troops/TroopStore.h"

#include <map>

#include "service/StoreRow.h"
#include "service/StoreStatement.h"

const char* const TroopStore::kSchema =
    "CREATE TABLE IF NOT EXISTS hospitals (player INTEGER PRIMARY KEY, heal_end INTEGER NOT NULL);";

bool TroopStore::save(sqlite3* db, const ServerPlayer& player)
{
    StoreStatement hospital(db, "INSERT OR REPLACE INTO hospitals (player, heal_end) VALUES (?1, ?2)");
    if (hospital.get() == nullptr) return false;
    sqlite3_bind_int64(hospital.get(), 1, player.id);
    sqlite3_bind_int64(hospital.get(), 2, player.healEnd);
    return hospital.done();
}

std::string TroopStore::load(sqlite3* db, std::vector<ServerPlayer>& players)
{
    // The pointers stay valid because the vector is not resized while the rows are read.
    std::map<int64_t, ServerPlayer*> byId;
    for (ServerPlayer& player : players) byId[player.id] = &player;
    return StoreRow::each(db, "hospitals", "SELECT player, heal_end, rowid FROM hospitals", [&](StoreRow& row) {
        const int64_t id = row.int64(0);
        const int64_t end = row.int64(1);
        row.check(end >= 0, 1, "a time before 1970");
        const auto owner = byId.find(id);
        // A row whose player was not loaded is skipped; a failed check leaves healEnd untouched.
        if (owner != byId.end() && row.ok()) owner->second->healEnd = end;
    });
}
