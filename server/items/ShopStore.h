#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "service/ServerPlayer.h"

// The players' shop, gem merchant, casino and worker reset state in the store's database, one
// record per player, saved and loaded inside the store's transactions.
class ShopStore
{
public:
    static const char* const kSchema;

    // Replaces what was saved of the player's shop state. False when it could not be written.
    static bool save(sqlite3* db, const ServerPlayer& player);
    // Fills the shop state of every loaded player. What could not be read (the first record that
    // does not read back whole named); empty when every row was read whole.
    static std::string load(sqlite3* db, std::vector<ServerPlayer>& players);
};
