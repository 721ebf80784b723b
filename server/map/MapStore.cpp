/*
 * Keeps a player's bookmarks, marches and lair attack count in three SQLite tables. save() writes
 * one player's part of the map from memory, while load() goes through each table once and hands a
 * row to the player whose id it carries, so the players must be in the list before it is called.
 * Neither begins a transaction: whether a save's statements stand or fall together is up to the
 * caller.
 */
#include "map/MapStore.h"

#include "service/StoreRow.h"
#include "service/StoreStatement.h"
#include "service/StoreText.h"

#include <map>
#include <string>
#include <string_view>

namespace {

// Troops as "id:count" pairs, comma-separated.
std::string troopsText(const ServerMapPlayer::March& march)
{
    // Pairs keep the order of the march: troops {1, 40} and {4, 20} give "1:40,4:20". A march
    // without troops gives an empty text, which troopsOf() reads back as no troops.
    std::string text;
    for (const auto& [id, count] : march.troops) {
        if (!text.empty()) text += ',';
        text += std::to_string(id) + ':' + std::to_string(count);
    }
    return text;
}

// The pairs of a troops text as troopsText() writes it; false when it is not one.
bool troopsOf(const std::string& text, std::vector<std::pair<int32_t, int32_t>>& troops)
{
    // Pairs are appended as they are read, so after false `troops` may hold those before the bad
    // one and the caller has to drop it. In "1:40,4:20" the first pass ends at 4 and goes on from
    // 5; the second ends at 9, the size, and sets `from` to 10, which ends the loop.
    const std::string_view all(text);
    size_t from = 0;
    while (from < all.size()) {
        size_t end = all.find(',', from);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view pair = all.substr(from, end - from);
        const size_t colon = pair.find(':');
        int32_t id = 0;
        int32_t count = 0;
        // An empty entry, as in "1:40,,4:20", has no colon and fails here.
        if (colon == std::string_view::npos || !StoreText::number(pair.substr(0, colon), id) ||
            !StoreText::number(pair.substr(colon + 1), count))
            return false;
        troops.emplace_back(id, count);
        // A comma at the very end is not written.
        if (end + 1 == all.size()) return false;
        from = end + 1;
    }
    return true;
}

}  // namespace

// IF NOT EXISTS lets this run on a database that has the tables, but a column added here does not
// reach a table made before. March ids are unique within one player only, hence the key of two
// columns.
const char* const MapStore::kSchema =
    "CREATE TABLE IF NOT EXISTS bookmarks ("
    " player INTEGER NOT NULL, position INTEGER NOT NULL, alias TEXT NOT NULL, cell_row INTEGER NOT NULL,"
    " cell_column INTEGER NOT NULL, PRIMARY KEY (player, position));"
    "CREATE TABLE IF NOT EXISTS marches ("
    " player INTEGER NOT NULL, id INTEGER NOT NULL, kind INTEGER NOT NULL, source_row INTEGER NOT NULL,"
    " source_column INTEGER NOT NULL, target_row INTEGER NOT NULL, target_column INTEGER NOT NULL,"
    " target_owner INTEGER NOT NULL, start_ms INTEGER NOT NULL, rally INTEGER NOT NULL, move INTEGER NOT NULL,"
    " stay INTEGER NOT NULL, back INTEGER NOT NULL, stage INTEGER NOT NULL, load INTEGER NOT NULL,"
    " load_property INTEGER NOT NULL, stay_ended INTEGER NOT NULL, troops TEXT NOT NULL,"
    " PRIMARY KEY (player, id));"
    "CREATE TABLE IF NOT EXISTS lair_times ("
    " player INTEGER PRIMARY KEY, times INTEGER NOT NULL, day INTEGER NOT NULL);";

bool MapStore::save(sqlite3* db, const ServerPlayer& player)
{
    // The statements are prepared and checked before the first one runs, so a failure to prepare
    // returns false with the stored rows untouched.
    StoreStatement clearBookmarks(db, "DELETE FROM bookmarks WHERE player = ?1");
    StoreStatement clearMarches(db, "DELETE FROM marches WHERE player = ?1");
    // One row per player, so replacing by primary key does without the clearing that the other two
    // tables need.
    StoreStatement lairTimes(db, "INSERT OR REPLACE INTO lair_times (player, times, day) VALUES (?1, ?2, ?3)");
    StoreStatement bookmark(db, "INSERT INTO bookmarks (player, position, alias, cell_row, cell_column) VALUES (?1, ?2, ?3, ?4, ?5)");
    StoreStatement march(db,
                    "INSERT INTO marches (player, id, kind, source_row, source_column, target_row, target_column,"
                    " target_owner, start_ms, rally, move, stay, back, stage, load, load_property, stay_ended, troops)"
                    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)");
    if (clearBookmarks.get() == nullptr || clearMarches.get() == nullptr || bookmark.get() == nullptr ||
        march.get() == nullptr || lairTimes.get() == nullptr)
        return false;
    sqlite3_bind_int64(lairTimes.get(), 1, player.id);
    sqlite3_bind_int(lairTimes.get(), 2, player.map.lairTimes);
    sqlite3_bind_int64(lairTimes.get(), 3, player.map.lairDay);
    if (!lairTimes.done()) return false;
    // The old rows go first: otherwise a deleted bookmark or a finished march would stay, and the
    // new rows would collide with the old ones' primary keys.
    sqlite3_bind_int64(clearBookmarks.get(), 1, player.id);
    sqlite3_bind_int64(clearMarches.get(), 1, player.id);
    if (!clearBookmarks.done() || !clearMarches.done()) return false;
    // Positions are numbered anew from 0 at each save and exist to bring the list back in its
    // order.
    int position = 0;
    for (const ServerMapPlayer::Bookmark& b : player.map.bookmarks) {
        // One statement serves all the bookmarks, which needs done() to leave it reset: SQLite
        // refuses new bindings on a statement that has been stepped and not reset.
        sqlite3_stmt* s = bookmark.get();
        sqlite3_bind_int64(s, 1, player.id);
        sqlite3_bind_int(s, 2, position++);
        StoreText::bind(s, 3, b.alias);
        sqlite3_bind_int(s, 4, b.row);
        sqlite3_bind_int(s, 5, b.column);
        if (!bookmark.done()) return false;
    }
    for (const ServerMapPlayer::March& m : player.map.marches) {
        sqlite3_stmt* s = march.get();
        // The order must be that of the INSERT's columns: these 17 values go to ?1 to ?17, and
        // `column` is then 18, the place of the troops.
        const int64_t numbers[] = {player.id,   m.id,    m.kind,  m.sourceRow, m.sourceColumn, m.targetRow,
                                   m.targetColumn, m.targetOwner, m.start, m.rally,  m.move,         m.stay,
                                   m.back,      m.stage, m.load,  m.loadProperty, m.stayEnded ? 1 : 0};
        int column = 1;
        for (int64_t number : numbers) sqlite3_bind_int64(s, column++, number);
        const std::string troops = troopsText(m);
        StoreText::bind(s, column, troops);
        if (!march.done()) return false;
    }
    return true;
}

std::string MapStore::load(sqlite3* db, std::vector<ServerPlayer>& players)
{
    // The pointers lead into `players`, which must not grow or shrink until the last table is
    // read.
    std::map<int64_t, ServerPlayer*> byId;
    for (ServerPlayer& player : players) byId[player.id] = &player;
    // Gives nullptr for a row of a player not in the list, and such a row is passed over.
    const auto owned = [&](StoreRow& row) -> ServerPlayer* {
        const auto owner = byId.find(row.int64(0));
        return owner != byId.end() && row.ok() ? owner->second : nullptr;
    };
    const std::string problem = StoreRow::each(
        db, "bookmarks", "SELECT player, alias, cell_row, cell_column, rowid FROM bookmarks ORDER BY player, position",
        [&](StoreRow& row) {
            ServerPlayer* p = owned(row);
            ServerMapPlayer::Bookmark bookmark{row.text(1), row.int32(2), row.int32(3)};
            // ok() is asked again because the reads after owned() can fail too.
            if (p != nullptr && row.ok()) p->map.bookmarks.push_back(std::move(bookmark));
        });
    if (!problem.empty()) return problem;
    const std::string timesProblem = StoreRow::each(
        db, "lair_times", "SELECT player, times, day, rowid FROM lair_times", [&](StoreRow& row) {
            ServerPlayer* p = owned(row);
            const int32_t times = row.int32(1);
            const int64_t day = row.int64(2);
            if (p != nullptr && row.ok()) {
                p->map.lairTimes = times;
                p->map.lairDay = day;
            }
        });
    if (!timesProblem.empty()) return timesProblem;
    // Marches come back by id, whatever order the vector had when it was saved.
    return StoreRow::each(
        db, "marches",
        "SELECT player, id, kind, source_row, source_column, target_row, target_column, target_owner,"
        " start_ms, rally, move, stay, back, stage, load, load_property, stay_ended, troops, rowid"
        " FROM marches ORDER BY player, id",
        [&](StoreRow& row) {
            ServerPlayer* p = owned(row);
            ServerMapPlayer::March m;
            m.id = row.int32(1);
            m.kind = row.int32(2);
            m.sourceRow = row.int32(3);
            m.sourceColumn = row.int32(4);
            m.targetRow = row.int32(5);
            m.targetColumn = row.int32(6);
            m.targetOwner = row.int64(7);
            m.start = row.int64(8);
            m.rally = row.int64(9);
            m.move = row.int64(10);
            m.stay = row.int64(11);
            m.back = row.int64(12);
            m.stage = row.int32(13);
            m.load = row.int64(14);
            m.loadProperty = row.int32(15);
            m.stayEnded = row.flag(16);
            // Columns count from 0 here, one less than in save(). A text that fails leaves `m`
            // half filled, and the check below then keeps it out of the player's marches.
            row.check(troopsOf(row.text(17), m.troops), 17, "not a list of id:count pairs");
            if (p != nullptr && row.ok()) p->map.marches.push_back(std::move(m));
        });
}
