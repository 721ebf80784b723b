#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "service/ServerPlayer.h"

// The players' quest stages, gold card payments and portrait in the store's database, saved and
// loaded with the rest of each player inside the store's transactions.
class QuestStore
{
public:
    static const char* const kSchema;

    // Replaces what was saved of the player's quests. False when it could not be written.
    static bool save(sqlite3* db, const ServerPlayer& player);
    // Fills the quests of every loaded player.
    // What could not be read (the first bad row named); empty when every row was read whole.
    static std::string load(sqlite3* db, std::vector<ServerPlayer>& players);
};
