#include "account/HeroStore.h"

#include "service/StoreStatement.h"

#include <map>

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
        for (sqlite3_stmt* statement : m_statements) StoreStatement::release(statement);
    }
    HeroStatements(const HeroStatements&) = delete;
    HeroStatements& operator=(const HeroStatements&) = delete;

    // Null when it cannot be prepared.
    sqlite3_stmt* prepare(const char* sql)
    {
        sqlite3_stmt* statement = StoreStatement::take(m_db, sql);
        if (statement != nullptr) m_statements.push_back(statement);
        return statement;
    }

private:
    sqlite3* m_db;
    std::vector<sqlite3_stmt*> m_statements;
};

bool runBound(sqlite3_stmt* statement)
{
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return done;
}

bool clearRows(HeroStatements& statements, const char* sql, int64_t player)
{
    sqlite3_stmt* clear = statements.prepare(sql);
    if (clear == nullptr) return false;
    sqlite3_bind_int64(clear, 1, player);
    return runBound(clear);
}

int32_t narrow(sqlite3_stmt* statement, int column)
{
    return static_cast<int32_t>(sqlite3_column_int64(statement, column));
}

// Each row of a query whose first column is the owning player, handed to `take` with its player.
template <typename Take>
void eachOwnedRow(sqlite3* db, const char* sql, std::map<int64_t, ServerPlayer*>& byId, Take take)
{
    HeroStatements statements(db);
    sqlite3_stmt* select = statements.prepare(sql);
    while (select != nullptr && sqlite3_step(select) == SQLITE_ROW) {
        const auto owner = byId.find(sqlite3_column_int64(select, 0));
        if (owner != byId.end()) take(owner->second->hero, select);
    }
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
    const int64_t values[] = {player.id,         hero.portrait, hero.level,    hero.exp,
                              hero.skillPoints,  hero.renames,  hero.captorId, hero.capturedAt};
    int column = 1;
    for (int64_t value : values) sqlite3_bind_int64(row, column++, value);
    if (!runBound(row)) return false;

    if (!clearRows(statements, "DELETE FROM hero_skills WHERE player = ?1", player.id) ||
        !clearRows(statements, "DELETE FROM prisoners WHERE player = ?1", player.id) ||
        !clearRows(statements, "DELETE FROM item_boosts WHERE player = ?1", player.id))
        return false;
    sqlite3_stmt* skill = statements.prepare("INSERT INTO hero_skills (player, skill, level) VALUES (?1, ?2, ?3)");
    sqlite3_stmt* prisoner =
        statements.prepare("INSERT INTO prisoners (player, prisoner, captured_at) VALUES (?1, ?2, ?3)");
    sqlite3_stmt* boost =
        statements.prepare("INSERT OR REPLACE INTO item_boosts (player, type, value, end_ms) VALUES (?1, ?2, ?3, ?4)");
    if (skill == nullptr || prisoner == nullptr || boost == nullptr) return false;
    for (const auto& [id, level] : hero.skills) {
        sqlite3_bind_int64(skill, 1, player.id);
        sqlite3_bind_int(skill, 2, id);
        sqlite3_bind_int(skill, 3, level);
        if (!runBound(skill)) return false;
    }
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

void HeroStore::load(sqlite3* db, std::vector<ServerPlayer>& players)
{
    std::map<int64_t, ServerPlayer*> byId;
    for (ServerPlayer& player : players) byId[player.id] = &player;
    eachOwnedRow(db,
                 "SELECT player, portrait, level, exp, skill_points, renames, captor, captured_at FROM heroes", byId,
                 [](ServerHeroPlayer& hero, sqlite3_stmt* s) {
                     hero.portrait = narrow(s, 1);
                     hero.level = narrow(s, 2);
                     hero.exp = sqlite3_column_int64(s, 3);
                     hero.skillPoints = narrow(s, 4);
                     hero.renames = narrow(s, 5);
                     hero.captorId = sqlite3_column_int64(s, 6);
                     hero.capturedAt = sqlite3_column_int64(s, 7);
                 });
    eachOwnedRow(db, "SELECT player, skill, level FROM hero_skills", byId, [](ServerHeroPlayer& hero, sqlite3_stmt* s) {
        hero.skills[narrow(s, 1)] = narrow(s, 2);
    });
    eachOwnedRow(db, "SELECT player, prisoner, captured_at FROM prisoners ORDER BY player, captured_at, prisoner", byId,
                 [](ServerHeroPlayer& hero, sqlite3_stmt* s) {
                     hero.prisoners.push_back({sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2)});
                 });
    eachOwnedRow(db, "SELECT player, type, value, end_ms FROM item_boosts ORDER BY player, type", byId,
                 [](ServerHeroPlayer& hero, sqlite3_stmt* s) {
                     hero.boosts.push_back({narrow(s, 1), narrow(s, 2), sqlite3_column_int64(s, 3)});
                 });
}
