#include "gear/GearStore.h"

#include "service/StoreStatement.h"
#include "service/StoreText.h"

#include <map>
#include <sstream>
#include <string>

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

std::string gemsText(const std::vector<int32_t>& gems)
{
    std::string text;
    for (int32_t gem : gems) {
        if (!text.empty()) text += ',';
        text += std::to_string(gem);
    }
    return text;
}

std::vector<int32_t> gemsOf(const unsigned char* text)
{
    std::vector<int32_t> gems;
    if (text == nullptr) return gems;
    std::stringstream in(reinterpret_cast<const char*>(text));
    std::string item;
    while (std::getline(in, item, ',')) gems.push_back(static_cast<int32_t>(std::strtol(item.c_str(), nullptr, 10)));
    return gems;
}

bool run(sqlite3_stmt* statement)
{
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return done;
}

}  // namespace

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
    bool ok = clearPieces.get() != nullptr && clearCrafts.get() != nullptr && purse.get() != nullptr &&
              piece.get() != nullptr && craft.get() != nullptr;
    if (!ok) return false;
    sqlite3_bind_int64(clearPieces.get(), 1, player.id);
    sqlite3_bind_int64(clearCrafts.get(), 1, player.id);
    sqlite3_bind_int64(purse.get(), 1, player.id);
    sqlite3_bind_int(purse.get(), 2, gear.gearEssence);
    sqlite3_bind_int(purse.get(), 3, gear.runeEssence);
    sqlite3_bind_int(purse.get(), 4, gear.lastPieceId);
    ok = run(clearPieces.get()) && run(clearCrafts.get()) && run(purse.get());
    for (size_t i = 0; ok && i < gear.pieces.size(); ++i) {
        const ServerGearPlayer::Piece& p = gear.pieces[i];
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

void GearStore::load(sqlite3* db, std::vector<ServerPlayer>& players)
{
    std::map<int64_t, ServerPlayer*> byId;
    for (ServerPlayer& player : players) byId[player.id] = &player;
    StoreStatement purses(db, "SELECT player, gear_essence, rune_essence, last_piece FROM gear_purses");
    while (purses.get() != nullptr && sqlite3_step(purses.get()) == SQLITE_ROW) {
        const auto owner = byId.find(sqlite3_column_int64(purses.get(), 0));
        if (owner == byId.end()) continue;
        // A player saved with its gear gets what was saved, not a new player's stock.
        ServerGearPlayer& gear = owner->second->gear;
        gear = ServerGearPlayer();
        gear.crafts.clear();
        gear.gearEssence = sqlite3_column_int(purses.get(), 1);
        gear.runeEssence = sqlite3_column_int(purses.get(), 2);
        gear.lastPieceId = sqlite3_column_int(purses.get(), 3);
    }
    StoreStatement pieces(db, "SELECT player, id, gear, quality, rune, equipped, gems FROM gear_pieces ORDER BY player, id");
    while (pieces.get() != nullptr && sqlite3_step(pieces.get()) == SQLITE_ROW) {
        const auto owner = byId.find(sqlite3_column_int64(pieces.get(), 0));
        if (owner == byId.end()) continue;
        ServerGearPlayer::Piece piece;
        piece.id = sqlite3_column_int(pieces.get(), 1);
        piece.gear = sqlite3_column_int(pieces.get(), 2);
        piece.quality = sqlite3_column_int(pieces.get(), 3);
        piece.rune = sqlite3_column_int(pieces.get(), 4);
        piece.equipped = sqlite3_column_int(pieces.get(), 5) != 0;
        piece.gems = gemsOf(sqlite3_column_text(pieces.get(), 6));
        owner->second->gear.pieces.push_back(piece);
    }
    StoreStatement crafts(db, "SELECT player, craft, count FROM gear_crafts");
    while (crafts.get() != nullptr && sqlite3_step(crafts.get()) == SQLITE_ROW) {
        const auto owner = byId.find(sqlite3_column_int64(crafts.get(), 0));
        if (owner == byId.end()) continue;
        owner->second->gear.crafts[sqlite3_column_int(crafts.get(), 1)] = sqlite3_column_int(crafts.get(), 2);
    }
}
