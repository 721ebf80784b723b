#include "quests/QuestStore.h"

#include <map>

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

bool runStatement(sqlite3_stmt* statement)
{
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return ok;
}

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
        for (sqlite3_stmt* statement : {clearStages, clearCards, stage, card, portrait, clearTallies, clearStarts, tally, start}) sqlite3_finalize(statement);
    }
};

// Each row of the query for the player it names.
template <typename Fill>
void eachRow(sqlite3* db, const char* sql, std::map<int64_t, ServerPlayer*>& byId, Fill fill)
{
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &select, nullptr) == SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            const auto owner = byId.find(sqlite3_column_int64(select, 0));
            if (owner != byId.end()) fill(*owner->second, select);
        }
    }
    sqlite3_finalize(select);
}

}  // namespace

bool QuestStore::save(sqlite3* db, const ServerPlayer& player)
{
    Statements s;
    if (!s.prepare(db)) return false;
    sqlite3_bind_int64(s.clearStages, 1, player.id);
    sqlite3_bind_int64(s.clearCards, 1, player.id);
    sqlite3_bind_int64(s.clearTallies, 1, player.id);
    sqlite3_bind_int64(s.clearStarts, 1, player.id);
    bool ok = runStatement(s.clearStages) && runStatement(s.clearCards) && runStatement(s.clearTallies) &&
              runStatement(s.clearStarts);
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
        ok = runStatement(s.portrait);
    }
    return ok;
}

void QuestStore::load(sqlite3* db, std::vector<ServerPlayer>& players)
{
    std::map<int64_t, ServerPlayer*> byId;
    for (ServerPlayer& player : players) byId[player.id] = &player;
    eachRow(db, "SELECT player, quest_group, stage FROM quest_stages", byId, [](ServerPlayer& p, sqlite3_stmt* row) {
        p.quests.stages[sqlite3_column_int(row, 1)] = sqlite3_column_int(row, 2);
    });
    eachRow(db, "SELECT player, event, days, last_day FROM event_cards", byId, [](ServerPlayer& p, sqlite3_stmt* row) {
        p.quests.cards[sqlite3_column_int(row, 1)] = {sqlite3_column_int(row, 2), sqlite3_column_int64(row, 3)};
    });
    eachRow(db, "SELECT player, quest_type, amount FROM quest_tallies", byId, [](ServerPlayer& p, sqlite3_stmt* row) {
        p.quests.tallies[sqlite3_column_int(row, 1)] = sqlite3_column_int64(row, 2);
    });
    eachRow(db, "SELECT player, quest_group, tally FROM quest_starts", byId, [](ServerPlayer& p, sqlite3_stmt* row) {
        p.quests.tallyAtStart[sqlite3_column_int(row, 1)] = sqlite3_column_int64(row, 2);
    });
    eachRow(db, "SELECT player, portrait FROM portraits", byId, [](ServerPlayer& p, sqlite3_stmt* row) {
        p.quests.portraitId = sqlite3_column_int(row, 1);
    });
}
