#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "alliance/ServerAlliances.h"
#include "service/ServerPlayer.h"

// The alliances in the store's database: saved whole in the store's transaction after each
// change, so a server killed mid-request comes back with the last finished change.
class AllianceStore
{
public:
    static const char* const kSchema;

    // Inside the caller's transaction; false when the database is missing or the save could not be
    // written.
    static bool save(sqlite3* db, const ServerAlliances& alliances);
    // Replaces the alliances with those saved.
    // What could not be read (the first bad row named); empty when every row was read whole.
    static std::string load(sqlite3* db, ServerAlliances& alliances);

    // Each player's help asked for its orders, saved and loaded with the rest of the player
    // inside the player store's transactions.
    static const char* const kHelpSchema;
    static bool saveHelp(sqlite3* db, const ServerPlayer& player);
    // What could not be read (the first bad row named); empty when every row was read whole.
    static std::string loadHelp(sqlite3* db, std::vector<ServerPlayer>& players);
};
