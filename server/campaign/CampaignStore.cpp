/*
 * Keeps players' level progress, claimed star chests and energy in three SQLite tables and reads
 * them back into the player records. Saving replaces one player's rows, levels first, then chests
 * and energy, and stops at the first statement that fails. It opens no transaction, so undoing a
 * save that stopped halfway is up to the caller. Loading goes through the same tables for all the
 * players at once and returns the first problem's text, empty when there was none.
 */
#include "campaign/CampaignStore.h"

#include "service/StoreRow.h"
#include "service/StoreStatement.h"

#include <functional>
#include <map>

// Chests are keyed by player and campaign, so a campaign has one row with the last tier claimed:
// after tiers 0 and 1 it holds just 1. Tables that already exist are left as they are, so a column
// changed here does not reach an older database.
const char* const CampaignStore::kSchema =
    "CREATE TABLE IF NOT EXISTS campaign_levels ("
    " player INTEGER NOT NULL, level INTEGER NOT NULL, stars INTEGER NOT NULL, clears INTEGER NOT NULL,"
    " clear_day INTEGER NOT NULL, PRIMARY KEY (player, level));"
    "CREATE TABLE IF NOT EXISTS campaign_chests ("
    " player INTEGER NOT NULL, campaign INTEGER NOT NULL, tier INTEGER NOT NULL, PRIMARY KEY (player, campaign));"
    "CREATE TABLE IF NOT EXISTS campaign_energy ("
    " player INTEGER PRIMARY KEY, points INTEGER NOT NULL, counted_at INTEGER NOT NULL);";

namespace {

// Runs a statement once; `bind` is called only when the statement could be prepared.
bool campaignStoreRun(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& bind)
{
    StoreStatement statement(db, sql);
    if (statement.get() == nullptr) return false;
    bind(statement);
    return statement.done();
}

bool saveCampaignChestsAndEnergy(sqlite3* db, const ServerPlayer& player)
{
    const auto byPlayer = [&player](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, player.id); };
    // Deleting first keeps rows of campaigns no longer in the map from coming back at the next
    // load.
    bool ok = campaignStoreRun(db, "DELETE FROM campaign_chests WHERE player = ?1", byPlayer);
    for (auto chest = player.campaign.chests.begin(); ok && chest != player.campaign.chests.end(); ++chest) {
        ok = campaignStoreRun(db, "INSERT INTO campaign_chests (player, campaign, tier) VALUES (?1, ?2, ?3)", [&](sqlite3_stmt* s) {
            sqlite3_bind_int64(s, 1, player.id);
            sqlite3_bind_int(s, 2, chest->first);
            sqlite3_bind_int(s, 3, chest->second);
        });
    }
    return ok && campaignStoreRun(db, "INSERT OR REPLACE INTO campaign_energy (player, points, counted_at) VALUES (?1, ?2, ?3)",
                     [&player](sqlite3_stmt* s) {
                         sqlite3_bind_int64(s, 1, player.id);
                         sqlite3_bind_int(s, 2, player.campaign.energy);
                         // Points mean something only together with the time they were counted at,
                         // so both go into one row.
                         sqlite3_bind_int64(s, 3, player.campaign.energyStamp);
                     });
}

}  // namespace

bool CampaignStore::save(sqlite3* db, const ServerPlayer& player)
{
    StoreStatement clear(db, "DELETE FROM campaign_levels WHERE player = ?1");
    StoreStatement insert(db, "INSERT INTO campaign_levels (player, level, stars, clears, clear_day)"
                              " VALUES (?1, ?2, ?3, ?4, ?5)");
    // Both statements must be ready before the delete runs, so a failed prepare leaves the old
    // rows in place.
    bool ok = clear.get() != nullptr && insert.get() != nullptr;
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
        // SQLite refuses new bindings on a stepped statement until it is reset.
        sqlite3_reset(insert);
    }
    return ok && saveCampaignChestsAndEnergy(db, player);
}

std::string CampaignStore::load(sqlite3* db, std::vector<ServerPlayer>& players)
{
    std::map<int64_t, ServerPlayer*> byId;
    // The pointers lead into the vector, which must not grow or shrink while rows are read.
    for (ServerPlayer& player : players) byId[player.id] = &player;
    // Expects the player id in column 0 of each query; null for an id not among the players, whose
    // row is then skipped.
    const auto owned = [&](StoreRow& row) -> ServerPlayer* {
        const auto owner = byId.find(row.int64(0));
        return owner != byId.end() && row.ok() ? owner->second : nullptr;
    };
    std::string problem = StoreRow::each(
        db, "campaign_levels", "SELECT player, level, stars, clears, clear_day, rowid FROM campaign_levels",
        [&](StoreRow& row) {
            ServerPlayer* p = owned(row);
            const int32_t level = row.int32(1);
            ServerCampaignPlayer::LevelProgress progress;
            progress.stars = row.int32(2);
            progress.clears = row.int32(3);
            progress.day = row.int64(4);
            // Checked again after the last column, so an unreadable value stores no half-read
            // progress.
            if (p != nullptr && row.ok()) p->campaign.levels[level] = progress;
        });
    if (!problem.empty()) return problem;
    problem = StoreRow::each(db, "campaign_chests", "SELECT player, campaign, tier, rowid FROM campaign_chests",
                             [&](StoreRow& row) {
                                 ServerPlayer* p = owned(row);
                                 const int32_t campaign = row.int32(1);
                                 const int32_t tier = row.int32(2);
                                 if (p != nullptr && row.ok()) p->campaign.chests[campaign] = tier;
                             });
    if (!problem.empty()) return problem;
    return StoreRow::each(db, "campaign_energy", "SELECT player, points, counted_at, rowid FROM campaign_energy",
                          [&](StoreRow& row) {
                              ServerPlayer* p = owned(row);
                              const int32_t points = row.int32(1);
                              const int64_t stamp = row.int64(2);
                              // A player without a usable row keeps the energy and stamp already
                              // in the record.
                              if (p == nullptr || !row.ok()) return;
                              p->campaign.energy = points;
                              p->campaign.energyStamp = stamp;
                          });
}
