/*
 * Keeps the players' items in an SQLite table with one row per player and item. save replaces a
 * player's rows by deleting them and inserting the held counts, stopping at the first step that
 * fails; it opens no transaction itself. load goes over the table once and adds each row to the
 * player it belongs to.
 */
#include "items/ItemStore.h"

#include "service/StoreRow.h"
#include "service/StoreStatement.h"

#include <map>

const char* const ItemStore::kSchema =
    "CREATE TABLE IF NOT EXISTS items ("
    " player INTEGER NOT NULL, item INTEGER NOT NULL, count INTEGER NOT NULL, PRIMARY KEY (player, item));";

bool ItemStore::save(sqlite3* db, const ServerPlayer& player)
{
    StoreStatement clear(db, "DELETE FROM items WHERE player = ?1");
    StoreStatement insert(db, "INSERT INTO items (player, item, count) VALUES (?1, ?2, ?3)");
    bool ok = clear.get() != nullptr && insert.get() != nullptr;
    if (ok) {
        sqlite3_bind_int64(clear, 1, player.id);
        ok = sqlite3_step(clear) == SQLITE_DONE;
    }
    for (auto item = player.items.all().begin(); ok && item != player.items.all().end(); ++item) {
        sqlite3_bind_int64(insert, 1, player.id);
        sqlite3_bind_int(insert, 2, item->first);
        sqlite3_bind_int64(insert, 3, item->second);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        // SQLite wants a stepped statement reset before it can be bound again for the next item.
        sqlite3_reset(insert);
    }
    return ok;
}

std::string ItemStore::load(sqlite3* db, std::vector<ServerPlayer>& players)
{
    std::map<int64_t, ServerPlayer*> byId;
    for (ServerPlayer& player : players) byId[player.id] = &player;
    return StoreRow::each(db, "items", "SELECT player, item, count, rowid FROM items", [&](StoreRow& row) {
        const auto owner = byId.find(row.int64(0));
        const int32_t item = row.int32(1);
        const int64_t count = row.int64(2);
        // Rows of players outside the list are passed over.
        if (owner != byId.end() && row.ok()) owner->second->items.add(item, count);
    });
}
