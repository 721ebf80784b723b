/*
 * Keeps a player's campaign progress as one row per level. Saving replaces the player's rows with
 * what is in memory, so a level no longer held there disappears from the table too. Loading reads
 * the whole table once and hands each row to its player by id, so the players must already be in
 * the vector. The table from the schema has to exist before either runs.
 */
#include "CampaignStore.h"

#include <map>

const char* const CampaignStore::kSchema =
    "CREATE TABLE IF NOT EXISTS campaign_levels ("
    " player INTEGER NOT NULL, level INTEGER NOT NULL, stars INTEGER NOT NULL, clears INTEGER NOT NULL,"
    " clear_day INTEGER NOT NULL, PRIMARY KEY (player, level));";

// Opens no transaction of its own: the delete and the inserts stand or fall together only inside
// one the caller has begun. False means a step failed, possibly after the old rows were deleted,
// so the caller should roll back.
bool CampaignStore::save(sqlite3* db, const ServerPlayer& player)
{
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* insert = nullptr;
    // If the first prepare fails the second is not tried and its pointer stays null, which
    // sqlite3_finalize accepts.
    bool ok = sqlite3_prepare_v2(db, "DELETE FROM campaign_levels WHERE player = ?1", -1, &clear, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db,
                                 "INSERT INTO campaign_levels (player, level, stars, clears, clear_day)"
                                 " VALUES (?1, ?2, ?3, ?4, ?5)",
                                 -1, &insert, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_bind_int64(clear, 1, player.id);
        ok = sqlite3_step(clear) == SQLITE_DONE;
    }
    for (auto level = player.campaign.levels.begin(); ok && level != player.campaign.levels.end(); ++level) {
        sqlite3_bind_int64(insert, 1, player.id);
        sqlite3_bind_int(insert, 2, level->first);
        sqlite3_bind_int(insert, 3, level->second.stars);
        sqlite3_bind_int(insert, 4, level->second.clears);
        sqlite3_bind_int64(insert, 5, level->second.day);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        // A stepped statement must be reset before its parameters can be bound again for the next
        // level.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(clear);
    sqlite3_finalize(insert);
    return ok;
}

void CampaignStore::load(sqlite3* db, std::vector<ServerPlayer>& players)
{
    std::map<int64_t, ServerPlayer*> byId;
    // The map points into the vector, which must not grow or shrink while the rows are read.
    for (ServerPlayer& player : players) byId[player.id] = &player;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT player, level, stars, clears, clear_day FROM campaign_levels", -1, &select,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(select);
        return;
    }
    while (sqlite3_step(select) == SQLITE_ROW) {
        const auto owner = byId.find(sqlite3_column_int64(select, 0));
        // A row whose player is not in the vector is skipped and stays in the table.
        if (owner == byId.end()) continue;
        ServerCampaignPlayer::LevelProgress& level =
            owner->second->campaign.levels[static_cast<int32_t>(sqlite3_column_int64(select, 1))];
        level.stars = static_cast<int32_t>(sqlite3_column_int64(select, 2));
        level.clears = static_cast<int32_t>(sqlite3_column_int64(select, 3));
        level.day = sqlite3_column_int64(select, 4);
    }
    sqlite3_finalize(select);
}
