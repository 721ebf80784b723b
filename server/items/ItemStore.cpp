#include "items/ItemStore.h"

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
        sqlite3_reset(insert);
    }
    return ok;
}

void ItemStore::load(sqlite3* db, std::vector<ServerPlayer>& players)
{
    std::map<int64_t, ServerPlayer*> byId;
    for (ServerPlayer& player : players) byId[player.id] = &player;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT player, item, count FROM items", -1, &select, nullptr) != SQLITE_OK) {
        sqlite3_finalize(select);
        return;
    }
    while (sqlite3_step(select) == SQLITE_ROW) {
        const auto owner = byId.find(sqlite3_column_int64(select, 0));
        if (owner == byId.end()) continue;
        owner->second->items.add(static_cast<int32_t>(sqlite3_column_int64(select, 1)), sqlite3_column_int64(select, 2));
    }
    sqlite3_finalize(select);
}
