/*
 * Keeps each player's quest stages, gold cards, deed tallies, tally starts and portrait in five
 * SQLite tables. `save` replaces one player's rows as a whole: it deletes them, then inserts what
 * the maps hold now, with the portrait alone written over in place. `load` goes the other way for
 * all players at once, reading each table through and handing every row to its owner. The tables
 * of `kSchema` must exist before either runs.
 */
#include "quests/QuestStore.h"

#include <map>

#include "service/StoreRow.h"

// The two-column keys allow one row per player and group, event or quest type, matching the maps
// they are filled from. The statements can be run on a database that already has the tables, but
// they leave the columns of an existing table as they are.
const char* const QuestStore::kSchema =
    "CREATE TABLE IF NOT EXISTS quest_stages ("
    " player INTEGER NOT NULL, quest_group INTEGER NOT NULL, stage INTEGER NOT NULL, PRIMARY KEY (player, quest_group));"
    "CREATE TABLE IF NOT EXISTS event_cards ("
    " player INTEGER NOT NULL, event INTEGER NOT NULL, days INTEGER NOT NULL, last_day INTEGER NOT NULL,"
    " PRIMARY KEY (player, event));"
    "CREATE TABLE IF NOT EXISTS portraits (player INTEGER PRIMARY KEY, portrait INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS quest_tallies ("
    " player INTEGER NOT NULL, quest_type INTEGER NOT NULL, amount INTEGER NOT NULL, PRIMARY KEY (player, quest_type));"
    "CREATE TABLE IF NOT EXISTS quest_starts ("
    " player INTEGER NOT NULL, quest_group INTEGER NOT NULL, tally INTEGER NOT NULL, PRIMARY KEY (player, quest_group));";

namespace {

// Runs a bound statement that returns no rows. The outcome is taken before the reset, which makes
// the statement ready for the next row; bindings survive a reset, so callers bind every parameter
// again.
bool runStatement(sqlite3_stmt* statement)
{
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return ok;
}

// Owns the prepared statements of one `save`, so that every way out of it releases them.
struct Statements
{
    sqlite3_stmt* clearStages = nullptr;
    sqlite3_stmt* clearCards = nullptr;
    sqlite3_stmt* stage = nullptr;
    sqlite3_stmt* card = nullptr;
    sqlite3_stmt* portrait = nullptr;
    sqlite3_stmt* clearTallies = nullptr;
    sqlite3_stmt* clearStarts = nullptr;
    sqlite3_stmt* tally = nullptr;
    sqlite3_stmt* start = nullptr;

    bool prepare(sqlite3* db)
    {
        // The chain stops at the first statement that fails to prepare and leaves the later ones
        // null.
        return sqlite3_prepare_v2(db, "DELETE FROM quest_stages WHERE player = ?1", -1, &clearStages, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "DELETE FROM event_cards WHERE player = ?1", -1, &clearCards, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "INSERT INTO quest_stages (player, quest_group, stage) VALUES (?1, ?2, ?3)", -1,
                                  &stage, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "INSERT INTO event_cards (player, event, days, last_day) VALUES (?1, ?2, ?3, ?4)",
                                  -1, &card, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO portraits (player, portrait) VALUES (?1, ?2)", -1,
                                  &portrait, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "DELETE FROM quest_tallies WHERE player = ?1", -1, &clearTallies, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "DELETE FROM quest_starts WHERE player = ?1", -1, &clearStarts, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "INSERT INTO quest_tallies (player, quest_type, amount) VALUES (?1, ?2, ?3)", -1,
                                  &tally, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v2(db, "INSERT INTO quest_starts (player, quest_group, tally) VALUES (?1, ?2, ?3)", -1,
                                  &start, nullptr) == SQLITE_OK;
    }
    ~Statements()
    {
        // Finalizing a null statement does nothing, so this also holds after `prepare` stopped
        // halfway.
        for (sqlite3_stmt* statement : {clearStages, clearCards, stage, card, portrait, clearTallies, clearStarts, tally, start}) sqlite3_finalize(statement);
    }
};

}  // namespace

// Returns false at the first statement that fails. No transaction is begun or ended here, so
// whether the earlier deletes and inserts then stand is up to the caller.
bool QuestStore::save(sqlite3* db, const ServerPlayer& player)
{
    Statements s;
    if (!s.prepare(db)) return false;
    sqlite3_bind_int64(s.clearStages, 1, player.id);
    sqlite3_bind_int64(s.clearCards, 1, player.id);
    sqlite3_bind_int64(s.clearTallies, 1, player.id);
    sqlite3_bind_int64(s.clearStarts, 1, player.id);
    // The old rows must go first: the plain inserts below would collide with their keys, and an
    // entry erased from a map, such as the start of a group that is through, would otherwise come
    // back on the next load.
    bool ok = runStatement(s.clearStages) && runStatement(s.clearCards) && runStatement(s.clearTallies) &&
              runStatement(s.clearStarts);
    // `ok` is part of each loop's condition, so after a failure the remaining rows are skipped.
    for (auto stage = player.quests.stages.begin(); ok && stage != player.quests.stages.end(); ++stage) {
        sqlite3_bind_int64(s.stage, 1, player.id);
        sqlite3_bind_int(s.stage, 2, stage->first);
        sqlite3_bind_int(s.stage, 3, stage->second);
        ok = runStatement(s.stage);
    }
    for (auto card = player.quests.cards.begin(); ok && card != player.quests.cards.end(); ++card) {
        sqlite3_bind_int64(s.card, 1, player.id);
        sqlite3_bind_int(s.card, 2, card->first);
        sqlite3_bind_int(s.card, 3, card->second.days);
        sqlite3_bind_int64(s.card, 4, card->second.lastDay);
        ok = runStatement(s.card);
    }
    // Both maps have the same shape, a 32-bit key and a 64-bit amount, so one loop serves them,
    // and the map's address decides which table is filled.
    for (const auto* counts : {&player.quests.tallies, &player.quests.tallyAtStart}) {
        sqlite3_stmt* insert = counts == &player.quests.tallies ? s.tally : s.start;
        for (auto count = counts->begin(); ok && count != counts->end(); ++count) {
            sqlite3_bind_int64(insert, 1, player.id);
            sqlite3_bind_int(insert, 2, count->first);
            sqlite3_bind_int64(insert, 3, count->second);
            ok = runStatement(insert);
        }
    }
    if (ok) {
        sqlite3_bind_int64(s.portrait, 1, player.id);
        sqlite3_bind_int(s.portrait, 2, player.quests.portraitId);
        // No delete is needed before this one: the player is the table's whole key, and the
        // statement replaces an existing row.
        ok = runStatement(s.portrait);
    }
    return ok;
}

// Fills the quest state of players that are already in the vector and returns an empty string, or
// the first problem met. What was read before a problem stays in the players.
std::string QuestStore::load(sqlite3* db, std::vector<ServerPlayer>& players)
{
    // Holds pointers into the vector, so `players` must not grow or move while the tables are
    // read.
    std::map<int64_t, ServerPlayer*> byId;
    for (ServerPlayer& player : players) byId[player.id] = &player;
    // Null for a row whose player is not in the vector or whose first column could not be read.
    // The id is read before `ok` is asked, so the answer covers it.
    const auto owned = [&](StoreRow& row) -> ServerPlayer* {
        const auto owner = byId.find(row.int64(0));
        return owner != byId.end() && row.ok() ? owner->second : nullptr;
    };
    // Each table's rows as a key and a value of the player's quests.
    const auto pairs = [&](const char* table, const char* sql, auto put) {
        // `put` is called even for a row without an owner, with null in place of the quests, so
        // the remaining columns are still read but nothing is stored.
        return StoreRow::each(db, table, sql, [&](StoreRow& row) {
            ServerPlayer* p = owned(row);
            const int32_t key = row.int32(1);
            put(p != nullptr && row.ok() ? &p->quests : nullptr, key, row);
        });
    };
    std::string problem = pairs("quest_stages", "SELECT player, quest_group, stage, rowid FROM quest_stages",
                                [](ServerQuestPlayer* q, int32_t key, StoreRow& row) {
                                    // The value is read first and `ok` asked afterwards, so a
                                    // stage that could not be read is not stored. The other tables
                                    // keep the same order.
                                    const int32_t stage = row.int32(2);
                                    if (q != nullptr && row.ok()) q->stages[key] = stage;
                                });
    // Each further table is read only while there is no problem, so a later one cannot hide the
    // first.
    if (problem.empty()) {
        problem = pairs("event_cards", "SELECT player, event, days, last_day, rowid FROM event_cards",
                        [](ServerQuestPlayer* q, int32_t key, StoreRow& row) {
                            // Values in braces are evaluated from left to right, so the days come
                            // from column 2 and the last day from column 3, as the query lists
                            // them.
                            const ServerQuestPlayer::Card card{row.int32(2), row.int64(3)};
                            if (q != nullptr && row.ok()) q->cards[key] = card;
                        });
    }
    if (problem.empty()) {
        problem = pairs("quest_tallies", "SELECT player, quest_type, amount, rowid FROM quest_tallies",
                        [](ServerQuestPlayer* q, int32_t key, StoreRow& row) {
                            const int64_t amount = row.int64(2);
                            if (q != nullptr && row.ok()) q->tallies[key] = amount;
                        });
    }
    if (problem.empty()) {
        problem = pairs("quest_starts", "SELECT player, quest_group, tally, rowid FROM quest_starts",
                        [](ServerQuestPlayer* q, int32_t key, StoreRow& row) {
                            const int64_t tally = row.int64(2);
                            if (q != nullptr && row.ok()) q->tallyAtStart[key] = tally;
                        });
    }
    if (problem.empty()) {
        problem = pairs("portraits", "SELECT player, portrait, rowid FROM portraits",
                        [](ServerQuestPlayer* q, int32_t portrait, StoreRow&) {
                            // The portrait is column 1, which `pairs` has already read as the key
                            // and checked, so the row is not needed again.
                            if (q != nullptr) q->portraitId = portrait;
                        });
    }
    return problem;
}
