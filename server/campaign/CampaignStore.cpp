#include "campaign/CampaignStore.h"

#include "service/StoreStatement.h"

#include <functional>
#include <map>

const char* const CampaignStore::kSchema =
    "CREATE TABLE IF NOT EXISTS campaign_levels ("
    " player INTEGER NOT NULL, level INTEGER NOT NULL, stars INTEGER NOT NULL, clears INTEGER NOT NULL,"
    " clear_day INTEGER NOT NULL, PRIMARY KEY (player, level));"
    "CREATE TABLE IF NOT EXISTS campaign_chests ("
    " player INTEGER NOT NULL, campaign INTEGER NOT NULL, tier INTEGER NOT NULL, PRIMARY KEY (player, campaign));"
    "CREATE TABLE IF NOT EXISTS campaign_energy ("
    " player INTEGER PRIMARY KEY, points INTEGER NOT NULL, counted_at INTEGER NOT NULL);";

namespace {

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
                         sqlite3_bind_int64(s, 3, player.campaign.energyStamp);
                     });
}

// Each row of the query handed to the read with its player.
void campaignStoreEachRow(sqlite3* db, const char* sql, std::map<int64_t, ServerPlayer*>& byId,
             const std::function<void(ServerPlayer&, sqlite3_stmt*)>& read)
{
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &select, nullptr) == SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            const auto owner = byId.find(sqlite3_column_int64(select, 0));
            if (owner != byId.end()) read(*owner->second, select);
        }
    }
    sqlite3_finalize(select);
}

}  // namespace

bool CampaignStore::save(sqlite3* db, const ServerPlayer& player)
{
    StoreStatement clear(db, "DELETE FROM campaign_levels WHERE player = ?1");
    StoreStatement insert(db, "INSERT INTO campaign_levels (player, level, stars, clears, clear_day)"
                              " VALUES (?1, ?2, ?3, ?4, ?5)");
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
        sqlite3_reset(insert);
    }
    return ok && saveCampaignChestsAndEnergy(db, player);
}

void CampaignStore::load(sqlite3* db, std::vector<ServerPlayer>& players)
{
    std::map<int64_t, ServerPlayer*> byId;
    for (ServerPlayer& player : players) byId[player.id] = &player;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT player, level, stars, clears, clear_day FROM campaign_levels", -1, &select,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(select);
        return;
    }
    while (sqlite3_step(select) == SQLITE_ROW) {
        const auto owner = byId.find(sqlite3_column_int64(select, 0));
        if (owner == byId.end()) continue;
        ServerCampaignPlayer::LevelProgress& level =
            owner->second->campaign.levels[static_cast<int32_t>(sqlite3_column_int64(select, 1))];
        level.stars = static_cast<int32_t>(sqlite3_column_int64(select, 2));
        level.clears = static_cast<int32_t>(sqlite3_column_int64(select, 3));
        level.day = sqlite3_column_int64(select, 4);
    }
    sqlite3_finalize(select);
    campaignStoreEachRow(db, "SELECT player, campaign, tier FROM campaign_chests", byId, [](ServerPlayer& p, sqlite3_stmt* row) {
        p.campaign.chests[static_cast<int32_t>(sqlite3_column_int64(row, 1))] =
            static_cast<int32_t>(sqlite3_column_int64(row, 2));
    });
    campaignStoreEachRow(db, "SELECT player, points, counted_at FROM campaign_energy", byId, [](ServerPlayer& p, sqlite3_stmt* row) {
        p.campaign.energy = static_cast<int32_t>(sqlite3_column_int64(row, 1));
        p.campaign.energyStamp = sqlite3_column_int64(row, 2);
    });
}
