#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "service/ServerPlayer.h"

// When each player's hospital heals again, in the store's database, saved and loaded with the
// rest of the player inside the store's transactions. A player without a row heals at once.
class TroopStore
{
public:
    static const char* const kSchema;

    // Replaces what was saved of the player's hospital. False when it could not be written.
    static bool save(sqlite3* db, const ServerPlayer& player);
    // Fills the hospital of every loaded player.
    // What could not be read (the first bad row named); empty when every row was read whole.
    static std::string load(sqlite3* db, std::vector<ServerPlayer>& players);
};
