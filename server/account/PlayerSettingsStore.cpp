#include "account/PlayerSettingsStore.h"

#include "service/StoreStatement.h"
#include "service/StoreText.h"

#include <map>
#include <string>

namespace {

std::string settingsText(sqlite3_stmt* statement, int column)
{
    return StoreText::column(statement, column);
}

}  // namespace

namespace PlayerSettingsStore {

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS player_settings ("
    " player INTEGER PRIMARY KEY, check_ins INTEGER NOT NULL, last_check_in_day INTEGER NOT NULL,"
    " last_special_day INTEGER NOT NULL, email_binds INTEGER NOT NULL, push_switches TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS gift_codes ("
    " player INTEGER NOT NULL, position INTEGER NOT NULL, code BLOB NOT NULL, PRIMARY KEY (player, position));"
    // A table of its own, so that a file made before it gains it as it opens, with no row: its
    // platform accounts take the secret of their next login.
    "CREATE TABLE IF NOT EXISTS channel_keys (player INTEGER PRIMARY KEY, hash TEXT NOT NULL);";

bool save(sqlite3* db, const ServerPlayer& p)
{
    const PlayerSettings& s = p.settings;
    StoreStatement settings(db,
                       "INSERT OR REPLACE INTO player_settings (player, check_ins, last_check_in_day, last_special_day,"
                       " email_binds, push_switches) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    if (settings.get() == nullptr) return false;
    sqlite3_bind_int64(settings.get(), 1, p.id);
    sqlite3_bind_int(settings.get(), 2, s.checkIns);
    sqlite3_bind_int64(settings.get(), 3, s.lastCheckInDay);
    sqlite3_bind_int64(settings.get(), 4, s.lastSpecialDay);
    sqlite3_bind_int(settings.get(), 5, s.emailBinds);
    StoreText::bind(settings.get(), 6, s.pushSwitches);
    if (!settings.done()) return false;

    StoreStatement clear(db, "DELETE FROM gift_codes WHERE player = ?1");
    if (clear.get() == nullptr) return false;
    sqlite3_bind_int64(clear.get(), 1, p.id);
    if (!clear.done()) return false;
    StoreStatement code(db, "INSERT INTO gift_codes (player, position, code) VALUES (?1, ?2, ?3)");
    if (code.get() == nullptr) return false;
    int position = 0;
    for (const std::string& redeemed : s.giftCodes) {
        sqlite3_bind_int64(code.get(), 1, p.id);
        sqlite3_bind_int(code.get(), 2, position++);
        // A blob: the code is kept byte for byte as it was sent.
        sqlite3_bind_blob(code.get(), 3, redeemed.data(), static_cast<int>(redeemed.size()), SQLITE_TRANSIENT);
        if (!code.done()) return false;
    }
    if (s.channelKey.empty()) {
        StoreStatement none(db, "DELETE FROM channel_keys WHERE player = ?1");
        if (none.get() == nullptr) return false;
        sqlite3_bind_int64(none.get(), 1, p.id);
        return none.done();
    }
    StoreStatement key(db, "INSERT OR REPLACE INTO channel_keys (player, hash) VALUES (?1, ?2)");
    if (key.get() == nullptr) return false;
    sqlite3_bind_int64(key.get(), 1, p.id);
    StoreText::bind(key.get(), 2, s.channelKey);
    return key.done();
}

void load(sqlite3* db, std::vector<ServerPlayer>& players)
{
    std::map<int64_t, ServerPlayer*> byId;
    for (ServerPlayer& player : players) byId[player.id] = &player;
    StoreStatement settings(db,
                       "SELECT player, check_ins, last_check_in_day, last_special_day, email_binds, push_switches"
                       " FROM player_settings");
    while (settings.get() != nullptr && sqlite3_step(settings.get()) == SQLITE_ROW) {
        const auto owner = byId.find(sqlite3_column_int64(settings.get(), 0));
        if (owner == byId.end()) continue;
        PlayerSettings& s = owner->second->settings;
        s.checkIns = sqlite3_column_int(settings.get(), 1);
        s.lastCheckInDay = sqlite3_column_int64(settings.get(), 2);
        s.lastSpecialDay = sqlite3_column_int64(settings.get(), 3);
        s.emailBinds = sqlite3_column_int(settings.get(), 4);
        s.pushSwitches = settingsText(settings.get(), 5);
    }
    StoreStatement codes(db, "SELECT player, code FROM gift_codes ORDER BY player, position");
    while (codes.get() != nullptr && sqlite3_step(codes.get()) == SQLITE_ROW) {
        const auto owner = byId.find(sqlite3_column_int64(codes.get(), 0));
        if (owner == byId.end()) continue;
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(codes.get(), 1));
        const int size = sqlite3_column_bytes(codes.get(), 1);
        owner->second->settings.giftCodes.emplace_back(bytes != nullptr ? bytes : "", static_cast<size_t>(size));
    }
    StoreStatement keys(db, "SELECT player, hash FROM channel_keys");
    while (keys.get() != nullptr && sqlite3_step(keys.get()) == SQLITE_ROW) {
        const auto owner = byId.find(sqlite3_column_int64(keys.get(), 0));
        if (owner != byId.end()) owner->second->settings.channelKey = settingsText(keys.get(), 1);
    }
}

}  // namespace PlayerSettingsStore
