/*
 * Keeps the players' settings in three SQLite tables: one row of plain values, the redeemed gift
 * codes in order, and the hash of the platform secret. Saving writes one player and gives up at
 * the first failed statement. Loading reads each table whole, finds the owners by id and fills
 * their settings in place, so the players must be loaded first.
 */
#include "account/PlayerSettingsStore.h"

#include "service/StoreRow.h"
#include "service/StoreStatement.h"
#include "service/StoreText.h"

#include <map>
#include <string>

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

// The settings row is replaced, the gift codes are written anew, and the channel key is either
// replaced or removed, in that order. A failure leaves the earlier writes for the caller's
// transaction to undo.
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

    // Positions start again at 0 below, so rows left from the last save would clash with the new
    // ones.
    StoreStatement clear(db, "DELETE FROM gift_codes WHERE player = ?1");
    if (clear.get() == nullptr) return false;
    sqlite3_bind_int64(clear.get(), 1, p.id);
    if (!clear.done()) return false;
    StoreStatement code(db, "INSERT INTO gift_codes (player, position, code) VALUES (?1, ?2, ?3)");
    if (code.get() == nullptr) return false;
    int position = 0;
    for (const std::string& redeemed : s.giftCodes) {
        sqlite3_bind_int64(code.get(), 1, p.id);
        // The position is part of the key and keeps the order of the list: the oldest code gets 0,
        // the next 1.
        sqlite3_bind_int(code.get(), 2, position++);
        // A blob: the code is kept byte for byte as it was sent.
        sqlite3_bind_blob(code.get(), 3, redeemed.data(), static_cast<int>(redeemed.size()), SQLITE_TRANSIENT);
        if (!code.done()) return false;
    }
    // No key is stored as no row, not as an empty text. Deleting also removes the hash of an
    // earlier save, which the next load would otherwise bring back.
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

// A problem in one table ends the load, and its text is returned before the next table is read.
std::string load(sqlite3* db, std::vector<ServerPlayer>& players)
{
    std::map<int64_t, ServerPlayer*> byId;
    // These are pointers into the vector, which must not grow while they are in use.
    for (ServerPlayer& player : players) byId[player.id] = &player;
    const auto owned = [&](StoreRow& row) -> ServerPlayer* {
        const auto owner = byId.find(row.int64(0));
        // A row of a player who is not loaded is passed over, not reported.
        return owner != byId.end() && row.ok() ? owner->second : nullptr;
    };
    const std::string problem = StoreRow::each(
        db, "player_settings",
        "SELECT player, check_ins, last_check_in_day, last_special_day, email_binds, push_switches, rowid"
        " FROM player_settings",
        [&](StoreRow& row) {
            ServerPlayer* p = owned(row);
            PlayerSettings s;
            s.checkIns = row.int32(1);
            s.lastCheckInDay = row.int64(2);
            s.lastSpecialDay = row.int64(3);
            s.emailBinds = row.int32(4);
            s.pushSwitches = row.text(5);
            // The values wait in a local until the whole row has proved readable, so a bad one
            // changes nothing.
            if (p == nullptr || !row.ok()) return;
            // Copied field by field, since assigning s whole would also overwrite giftCodes and
            // channelKey, which come from the other tables.
            PlayerSettings& held = p->settings;
            held.checkIns = s.checkIns;
            held.lastCheckInDay = s.lastCheckInDay;
            held.lastSpecialDay = s.lastSpecialDay;
            held.emailBinds = s.emailBinds;
            held.pushSwitches = std::move(s.pushSwitches);
        });
    if (!problem.empty()) return problem;
    // Ordered by position so that appending restores the saved order; the lists must be empty
    // beforehand.
    const std::string codes =
        StoreRow::each(db, "gift_codes", "SELECT player, code, rowid FROM gift_codes ORDER BY player, position",
                       [&](StoreRow& row) {
                           ServerPlayer* p = owned(row);
                           std::string code = row.blob(1);
                           if (p != nullptr && row.ok()) p->settings.giftCodes.push_back(std::move(code));
                       });
    if (!codes.empty()) return codes;
    // A player without a row keeps an empty channelKey, the same state that save stores by
    // deleting the row.
    return StoreRow::each(db, "channel_keys", "SELECT player, hash, rowid FROM channel_keys", [&](StoreRow& row) {
        ServerPlayer* p = owned(row);
        std::string hash = row.text(1);
        if (p != nullptr && row.ok()) p->settings.channelKey = std::move(hash);
    });
}

}  // namespace PlayerSettingsStore
