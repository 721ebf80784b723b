#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "service/ServerPlayer.h"

// The tables of the players' settings, beside the players' own.
namespace PlayerSettingsStore {

extern const char* const kSchema;
// Inside the store's transaction; false when a statement fails.
bool save(sqlite3* db, const ServerPlayer& player);
// Fills the settings of the loaded players.
// What could not be read (the first bad row named); empty when every row was read whole.
std::string load(sqlite3* db, std::vector<ServerPlayer>& players);

}  // namespace PlayerSettingsStore
