#include "map/MapStore.h"

#include "service/StoreStatement.h"
#include "service/StoreText.h"

#include <cstdlib>
#include <map>
#include <string>

namespace {

int32_t int32At(sqlite3_stmt* statement, int column)
{
    return static_cast<int32_t>(sqlite3_column_int64(statement, column));
}

// Troops as "id:count" pairs, comma-separated.
std::string troopsText(const ServerMapPlayer::March& march)
{
    std::string text;
    for (const auto& [id, count] : march.troops) {
        if (!text.empty()) text += ',';
        text += std::to_string(id) + ':' + std::to_string(count);
    }
    return text;
}

std::vector<std::pair<int32_t, int32_t>> troopsOf(const std::string& text)
{
    std::vector<std::pair<int32_t, int32_t>> troops;
    const char* at = text.c_str();
    while (*at != '\0') {
        char* end = nullptr;
        const long id = std::strtol(at, &end, 10);
        if (end == at || *end != ':') break;
        at = end + 1;
        const long count = std::strtol(at, &end, 10);
        if (end == at) break;
        troops.emplace_back(static_cast<int32_t>(id), static_cast<int32_t>(count));
        at = *end == ',' ? end + 1 : end;
    }
    return troops;
}

}  // namespace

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
    " PRIMARY KEY (player, id));";

bool MapStore::save(sqlite3* db, const ServerPlayer& player)
{
    StoreStatement clearBookmarks(db, "DELETE FROM bookmarks WHERE player = ?1");
    StoreStatement clearMarches(db, "DELETE FROM marches WHERE player = ?1");
    StoreStatement bookmark(db, "INSERT INTO bookmarks (player, position, alias, cell_row, cell_column) VALUES (?1, ?2, ?3, ?4, ?5)");
    StoreStatement march(db,
                    "INSERT INTO marches (player, id, kind, source_row, source_column, target_row, target_column,"
                    " target_owner, start_ms, rally, move, stay, back, stage, load, load_property, stay_ended, troops)"
                    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)");
    if (clearBookmarks.get() == nullptr || clearMarches.get() == nullptr || bookmark.get() == nullptr ||
        march.get() == nullptr)
        return false;
    sqlite3_bind_int64(clearBookmarks.get(), 1, player.id);
    sqlite3_bind_int64(clearMarches.get(), 1, player.id);
    if (!clearBookmarks.done() || !clearMarches.done()) return false;
    int position = 0;
    for (const ServerMapPlayer::Bookmark& b : player.map.bookmarks) {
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

void MapStore::load(sqlite3* db, std::vector<ServerPlayer>& players)
{
    std::map<int64_t, ServerPlayer*> byId;
    for (ServerPlayer& player : players) byId[player.id] = &player;

    StoreStatement bookmarks(db, "SELECT player, alias, cell_row, cell_column FROM bookmarks ORDER BY player, position");
    while (bookmarks.get() != nullptr && sqlite3_step(bookmarks.get()) == SQLITE_ROW) {
        sqlite3_stmt* s = bookmarks.get();
        const auto owner = byId.find(sqlite3_column_int64(s, 0));
        if (owner == byId.end()) continue;
        owner->second->map.bookmarks.push_back({StoreText::column(s, 1), int32At(s, 2), int32At(s, 3)});
    }

    StoreStatement marches(db,
                      "SELECT player, id, kind, source_row, source_column, target_row, target_column, target_owner,"
                      " start_ms, rally, move, stay, back, stage, load, load_property, stay_ended, troops"
                      " FROM marches ORDER BY player, id");
    while (marches.get() != nullptr && sqlite3_step(marches.get()) == SQLITE_ROW) {
        sqlite3_stmt* s = marches.get();
        const auto owner = byId.find(sqlite3_column_int64(s, 0));
        if (owner == byId.end()) continue;
        ServerMapPlayer::March m;
        m.id = int32At(s, 1);
        m.kind = int32At(s, 2);
        m.sourceRow = int32At(s, 3);
        m.sourceColumn = int32At(s, 4);
        m.targetRow = int32At(s, 5);
        m.targetColumn = int32At(s, 6);
        m.targetOwner = sqlite3_column_int64(s, 7);
        m.start = sqlite3_column_int64(s, 8);
        m.rally = sqlite3_column_int64(s, 9);
        m.move = sqlite3_column_int64(s, 10);
        m.stay = sqlite3_column_int64(s, 11);
        m.back = sqlite3_column_int64(s, 12);
        m.stage = int32At(s, 13);
        m.load = sqlite3_column_int64(s, 14);
        m.loadProperty = int32At(s, 15);
        m.stayEnded = sqlite3_column_int64(s, 16) != 0;
        m.troops = troopsOf(StoreText::column(s, 17));
        owner->second->map.marches.push_back(std::move(m));
    }
}
