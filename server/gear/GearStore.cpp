/*
 * Keeps players' gear in three SQLite tables: one purse row per player, one row per piece and one
 * per crafting material. save() replaces everything stored for one player, while load() fills
 * players the caller has already created, matching them by id. The purse pass of load() must come
 * first, because it replaces the whole gear that the later passes add to. Neither method opens a
 * transaction, so a save() that returns false may have run some of its statements already.
 */
#include "gear/GearStore.h"

#include "service/StoreRow.h"
#include "service/StoreStatement.h"
#include "service/StoreText.h"

#include <map>
#include <string>
#include <string_view>

// An existing table is left as it is, so a column added here does not reach a database that
// already has the table.
const char* const GearStore::kSchema =
    "CREATE TABLE IF NOT EXISTS gear_purses ("
    " player INTEGER PRIMARY KEY, gear_essence INTEGER NOT NULL, rune_essence INTEGER NOT NULL,"
    " last_piece INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS gear_pieces ("
    " player INTEGER NOT NULL, id INTEGER NOT NULL, gear INTEGER NOT NULL, quality INTEGER NOT NULL,"
    " rune INTEGER NOT NULL, equipped INTEGER NOT NULL, gems TEXT NOT NULL, PRIMARY KEY (player, id));"
    "CREATE TABLE IF NOT EXISTS gear_crafts ("
    " player INTEGER NOT NULL, craft INTEGER NOT NULL, count INTEGER NOT NULL, PRIMARY KEY (player, craft));";

namespace {

// Empty sockets are written as 0 so that each gem keeps its position: 5, 0, 7 becomes "5,0,7". No
// sockets give an empty text, which gemsOf() reads back as an empty list.
std::string gemsText(const std::vector<int32_t>& gems)
{
    std::string text;
    for (int32_t gem : gems) {
        if (!text.empty()) text += ',';
        text += std::to_string(gem);
    }
    return text;
}

// The gems of a text as gemsText() writes it; false when it is not one.
bool gemsOf(const std::string& text, std::vector<int32_t>& gems)
{
    const std::string_view all(text);
    size_t from = 0;
    while (from < all.size()) {
        size_t end = all.find(',', from);
        if (end == std::string_view::npos) end = all.size();
        int32_t gem = 0;
        // The second test catches a trailing comma. In "5," the comma is at 1 and the size is 2,
        // so it fails; for a last number without a comma, end is the size itself and the test does
        // not hold.
        if (!StoreText::number(all.substr(from, end - from), gem) || end + 1 == all.size()) return false;
        gems.push_back(gem);
        from = end + 1;
    }
    return true;
}

// The reset lets the same statement be bound and run again for the next row; SQLite refuses new
// bindings on one that has been stepped and not reset.
bool run(sqlite3_stmt* statement)
{
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return done;
}

}  // namespace

// Deleting before inserting is what drops pieces the player no longer has: if 1, 2 and 3 were
// stored and 2 is gone, only 1 and 3 are written back.
bool GearStore::save(sqlite3* db, const ServerPlayer& player)
{
    const ServerGearPlayer& gear = player.gear;
    StoreStatement clearPieces(db, "DELETE FROM gear_pieces WHERE player = ?1");
    StoreStatement clearCrafts(db, "DELETE FROM gear_crafts WHERE player = ?1");
    StoreStatement purse(db, "INSERT OR REPLACE INTO gear_purses (player, gear_essence, rune_essence, last_piece)"
                        " VALUES (?1, ?2, ?3, ?4)");
    StoreStatement piece(db, "INSERT INTO gear_pieces (player, id, gear, quality, rune, equipped, gems)"
                        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    StoreStatement craft(db, "INSERT INTO gear_crafts (player, craft, count) VALUES (?1, ?2, ?3)");
    // Checked before the first delete runs, so a statement that could not be prepared leaves the
    // stored gear untouched.
    bool ok = clearPieces.get() != nullptr && clearCrafts.get() != nullptr && purse.get() != nullptr &&
              piece.get() != nullptr && craft.get() != nullptr;
    if (!ok) return false;
    sqlite3_bind_int64(clearPieces.get(), 1, player.id);
    sqlite3_bind_int64(clearCrafts.get(), 1, player.id);
    sqlite3_bind_int64(purse.get(), 1, player.id);
    sqlite3_bind_int(purse.get(), 2, gear.gearEssence);
    sqlite3_bind_int(purse.get(), 3, gear.runeEssence);
    sqlite3_bind_int(purse.get(), 4, gear.lastPieceId);
    // The chain stops at the first failure, and the loops below then do not start.
    ok = run(clearPieces.get()) && run(clearCrafts.get()) && run(purse.get());
    for (size_t i = 0; ok && i < gear.pieces.size(); ++i) {
        const ServerGearPlayer::Piece& p = gear.pieces[i];
        // Held in a local so that the text outlives the run() below.
        const std::string gems = gemsText(p.gems);
        sqlite3_bind_int64(piece.get(), 1, player.id);
        sqlite3_bind_int(piece.get(), 2, p.id);
        sqlite3_bind_int(piece.get(), 3, p.gear);
        sqlite3_bind_int(piece.get(), 4, p.quality);
        sqlite3_bind_int(piece.get(), 5, p.rune);
        sqlite3_bind_int(piece.get(), 6, p.equipped ? 1 : 0);
        StoreText::bind(piece.get(), 7, gems);
        ok = run(piece.get());
    }
    for (auto c = gear.crafts.begin(); ok && c != gear.crafts.end(); ++c) {
        sqlite3_bind_int64(craft.get(), 1, player.id);
        sqlite3_bind_int(craft.get(), 2, c->first);
        sqlite3_bind_int(craft.get(), 3, c->second);
        ok = run(craft.get());
    }
    return ok;
}

// Returns an empty text on success, else the first problem, which ends the loading; players may by
// then hold what earlier rows gave them. One without a purse row keeps the gear it came with.
std::string GearStore::load(sqlite3* db, std::vector<ServerPlayer>& players)
{
    // Points into the caller's vector, which must not grow or shrink while the passes run.
    std::map<int64_t, ServerPlayer*> byId;
    for (ServerPlayer& player : players) byId[player.id] = &player;
    // Reads the player id from column 0, so each query has to select it first. Null means the row
    // is given to nobody.
    const auto owned = [&](StoreRow& row) -> ServerPlayer* {
        const auto owner = byId.find(row.int64(0));
        return owner != byId.end() && row.ok() ? owner->second : nullptr;
    };
    std::string problem = StoreRow::each(
        db, "gear_purses", "SELECT player, gear_essence, rune_essence, last_piece, rowid FROM gear_purses",
        [&](StoreRow& row) {
            ServerPlayer* p = owned(row);
            // A player saved with its gear gets what was saved, not a new player's stock.
            ServerGearPlayer gear;
            // The default stock is 20 each of materials 1 to 6, and the last pass sets only
            // materials that have a row, so without this one lacking a row would come back as 20.
            gear.crafts.clear();
            gear.gearEssence = row.int32(1);
            gear.runeEssence = row.int32(2);
            gear.lastPieceId = row.int32(3);
            if (p != nullptr && row.ok()) p->gear = std::move(gear);
        });
    if (!problem.empty()) return problem;
    // The order makes pieces come back by ascending id, whatever order they were saved in.
    problem = StoreRow::each(
        db, "gear_pieces", "SELECT player, id, gear, quality, rune, equipped, gems, rowid FROM gear_pieces ORDER BY player, id",
        [&](StoreRow& row) {
            ServerPlayer* p = owned(row);
            ServerGearPlayer::Piece piece;
            piece.id = row.int32(1);
            piece.gear = row.int32(2);
            piece.quality = row.int32(3);
            piece.rune = row.int32(4);
            piece.equipped = row.flag(5);
            row.check(gemsOf(row.text(6), piece.gems), 6, "not a list of gem ids");
            if (p != nullptr && row.ok()) p->gear.pieces.push_back(std::move(piece));
        });
    if (!problem.empty()) return problem;
    return StoreRow::each(db, "gear_crafts", "SELECT player, craft, count, rowid FROM gear_crafts", [&](StoreRow& row) {
        ServerPlayer* p = owned(row);
        // Both numbers are read before row.ok() is asked, so that a bad one counts in the test.
        const int32_t craft = row.int32(1);
        const int32_t count = row.int32(2);
        if (p != nullptr && row.ok()) p->gear.crafts[craft] = count;
    });
}
