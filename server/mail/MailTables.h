#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "service/ServerPlayer.h"

// The mail and contact tables of the players' database.
namespace MailTables {

extern const char* const kSchema;

// Writes the player's mails that changed since the last save, and his contacts; inside the
// caller's transaction.
bool save(sqlite3* db, const ServerPlayer& player);
// Fills the loaded players' mails and contacts. What could not be read (the first bad row named);
// empty when every row was read whole.
std::string load(sqlite3* db, std::vector<ServerPlayer>& players);

}  // namespace MailTables
