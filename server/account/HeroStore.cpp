/*
 * Keeps each player's hero in four SQLite tables and reads them back into players already loaded.
 * Saving replaces the hero's row, then deletes and inserts again his skills, prisoners and boosts,
 * all for one player and stopping at the first statement that fails. Loading reads each table
 * whole and finds the owner of a row through a map of player ids. Neither way begins a transaction
 * here, so after a failed save it is the caller who must undo the statements already run.
 */
#include "account/HeroStore.h"

#include "service/StoreRow.h"
#include "service/StoreStatement.h"

#include <map>

// IF NOT EXISTS lets the script run on a file that already has the tables. The paired keys allow a
// player one row for each skill, prisoner and boost type, which decides below where a plain INSERT
// will do.
const char* const HeroStore::kSchema =
    "CREATE TABLE IF NOT EXISTS heroes ("
    " player INTEGER PRIMARY KEY, portrait INTEGER NOT NULL, level INTEGER NOT NULL, exp INTEGER NOT NULL,"
    " skill_points INTEGER NOT NULL, renames INTEGER NOT NULL, captor INTEGER NOT NULL, captured_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS hero_skills ("
    " player INTEGER NOT NULL, skill INTEGER NOT NULL, level INTEGER NOT NULL, PRIMARY KEY (player, skill));"
    "CREATE TABLE IF NOT EXISTS prisoners ("
    " player INTEGER NOT NULL, prisoner INTEGER NOT NULL, captured_at INTEGER NOT NULL,"
    " PRIMARY KEY (player, prisoner));"
    "CREATE TABLE IF NOT EXISTS item_boosts ("
    " player INTEGER NOT NULL, type INTEGER NOT NULL, value INTEGER NOT NULL, end_ms INTEGER NOT NULL,"
    " PRIMARY KEY (player, type));";

namespace {

// The statements of one save, made ready for their next use together.
class HeroStatements
{
public:
    explicit HeroStatements(sqlite3* db) : m_db(db) {}
    ~HeroStatements()
    {
        // Runs on every way out of a save, early returns included, so no statement taken is left
        // unreleased.
        for (sqlite3_stmt* statement : m_statements) StoreStatement::release(statement);
    }
    // A copy would release the same statements a second time.
    HeroStatements(const HeroStatements&) = delete;
    HeroStatements& operator=(const HeroStatements&) = delete;

    // Null when it cannot be prepared.
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* statement = StoreStatement::take(m_db, sql);
        // Only prepared statements are listed, so the destructor never meets a null.
        if (statement != nullptr) m_statements.push_back(statement);
        return statement;
    }

private:
    sqlite3* m_db;
    std::vector<sqlite3_stmt*> m_statements;
};

// Runs a statement whose values are bound, then resets it so that the loops can bind and run it
// again for their next row. Only SQLITE_DONE counts as success, so it suits statements that return
// no rows.
bool runBound(sqlite3_stmt* statement)
{
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return done;
}

// The SQL must take the player id as its one parameter. Deleting nothing also succeeds, so a
// player without rows passes.
bool clearRows(HeroStatements& statements, const char* sql, int64_t player)
{
    sqlite3_stmt* clear = statements.prepare(sql);
    if (clear == nullptr) return false;
    sqlite3_bind_int64(clear, 1, player);
    return runBound(clear);
}

}  // namespace

bool HeroStore::save(sqlite3* db, const ServerPlayer& player)
{
    const ServerHeroPlayer& hero = player.hero;
    HeroStatements statements(db);
    sqlite3_stmt* row = statements.prepare(
        "INSERT OR REPLACE INTO heroes (player, portrait, level, exp, skill_points, renames, captor, captured_at)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    if (row == nullptr) return false;
    // The order is that of ?1 to ?8 above: player.id goes to 1, hero.capturedAt to 8. Holding them
    // all as int64_t lets one loop bind them.
    const int64_t values[] = {player.id,         hero.portrait, hero.level,    hero.exp,
                              hero.skillPoints,  hero.renames,  hero.captorId, hero.capturedAt};
    int column = 1;
    for (int64_t value : values) sqlite3_bind_int64(row, column++, value);
    if (!runBound(row)) return false;

    // Old rows go first: a skill or prisoner the hero no longer has would otherwise stay, and the
    // plain inserts below would fail on keys already there.
    if (!clearRows(statements, "DELETE FROM hero_skills WHERE player = ?1", player.id) ||
        !clearRows(statements, "DELETE FROM prisoners WHERE player = ?1", player.id) ||
        !clearRows(statements, "DELETE FROM item_boosts WHERE player = ?1", player.id))
        return false;
    sqlite3_stmt* skill = statements.prepare("INSERT INTO hero_skills (player, skill, level) VALUES (?1, ?2, ?3)");
    sqlite3_stmt* prisoner =
        statements.prepare("INSERT INTO prisoners (player, prisoner, captured_at) VALUES (?1, ?2, ?3)");
    // The boosts are a plain list that can hold one type twice, while the table has one row for
    // it. With OR REPLACE the later entry wins instead of failing the save.
    sqlite3_stmt* boost =
        statements.prepare("INSERT OR REPLACE INTO item_boosts (player, type, value, end_ms) VALUES (?1, ?2, ?3, ?4)");
    if (skill == nullptr || prisoner == nullptr || boost == nullptr) return false;
    for (const auto& [id, level] : hero.skills) {
        sqlite3_bind_int64(skill, 1, player.id);
        sqlite3_bind_int(skill, 2, id);
        sqlite3_bind_int(skill, 3, level);
        if (!runBound(skill)) return false;
    }
    // A player listed twice here would break the primary key and fail the save.
    for (const ServerHeroPlayer::Prisoner& held : hero.prisoners) {
        sqlite3_bind_int64(prisoner, 1, player.id);
        sqlite3_bind_int64(prisoner, 2, held.playerId);
        sqlite3_bind_int64(prisoner, 3, held.capturedAt);
        if (!runBound(prisoner)) return false;
    }
    for (const ServerHeroPlayer::Boost& running : hero.boosts) {
        sqlite3_bind_int64(boost, 1, player.id);
        sqlite3_bind_int(boost, 2, running.type);
        sqlite3_bind_int(boost, 3, running.value);
        sqlite3_bind_int64(boost, 4, running.end);
        if (!runBound(boost)) return false;
    }
    return true;
}

// Stops at the first table with a problem and returns its text, leaving the later tables unread. A
// player with no row in heroes keeps the defaults of ServerHeroPlayer.
std::string HeroStore::load(sqlite3* db, std::vector<ServerPlayer>& players)
{
    std::map<int64_t, ServerPlayer*> byId;
    // The map points into the vector, so players must not grow or be reordered during the load.
    for (ServerPlayer& player : players) byId[player.id] = &player;
    // Column 0 is the player id in all four queries. Gives null for a row whose player is not
    // loaded, and such a row is skipped without an error.
    const auto owned = [&](StoreRow& row) -> ServerPlayer* {
        const auto owner = byId.find(row.int64(0));
        return owner != byId.end() && row.ok() ? owner->second : nullptr;
    };
    std::string problem = StoreRow::each(
        db, "heroes", "SELECT player, portrait, level, exp, skill_points, renames, captor, captured_at, rowid FROM heroes",
        [&](StoreRow& row) {
            ServerPlayer* p = owned(row);
            const int32_t portrait = row.int32(1);
            const int32_t level = row.int32(2);
            const int64_t exp = row.int64(3);
            const int32_t skillPoints = row.int32(4);
            const int32_t renames = row.int32(5);
            const int64_t captor = row.int64(6);
            const int64_t capturedAt = row.int64(7);
            // Checked after every column is read and before the first assignment, so a bad row
            // never leaves the hero half filled.
            if (p == nullptr || !row.ok()) return;
            ServerHeroPlayer& hero = p->hero;
            hero.portrait = portrait;
            hero.level = level;
            hero.exp = exp;
            hero.skillPoints = skillPoints;
            hero.renames = renames;
            hero.captorId = captor;
            hero.capturedAt = capturedAt;
        });
    if (!problem.empty()) return problem;
    problem = StoreRow::each(db, "hero_skills", "SELECT player, skill, level, rowid FROM hero_skills", [&](StoreRow& row) {
        ServerPlayer* p = owned(row);
        const int32_t skill = row.int32(1);
        const int32_t level = row.int32(2);
        if (p != nullptr && row.ok()) p->hero.skills[skill] = level;
    });
    if (!problem.empty()) return problem;
    // The order fixes the list after a load: earliest capture first, and the lower id first when
    // two share a time.
    problem = StoreRow::each(
        db, "prisoners", "SELECT player, prisoner, captured_at, rowid FROM prisoners ORDER BY player, captured_at, prisoner",
        [&](StoreRow& row) {
            ServerPlayer* p = owned(row);
            const ServerHeroPlayer::Prisoner held{row.int64(1), row.int64(2)};
            // Rows are appended, so the list must be empty before the load or its entries would
            // double.
            if (p != nullptr && row.ok()) p->hero.prisoners.push_back(held);
        });
    if (!problem.empty()) return problem;
    // Boosts that have already ended are loaded too; boostLeft counts them as 0.
    return StoreRow::each(db, "item_boosts", "SELECT player, type, value, end_ms, rowid FROM item_boosts ORDER BY player, type",
                          [&](StoreRow& row) {
                              ServerPlayer* p = owned(row);
                              const ServerHeroPlayer::Boost boost{row.int32(1), row.int32(2), row.int64(3)};
                              if (p != nullptr && row.ok()) p->hero.boosts.push_back(boost);
                          });
}
