#pragma once

#include <sqlite3.h>

#include <vector>

#include "ServerPlayer.h"

// The mail and contact tables of the players' database.
namespace MailTables {

extern const char* const kSchema;

// Replaces what was saved of the player's mails and contacts; inside the caller's transaction.
bool save(sqlite3* db, const ServerPlayer& player);
// Fills the loaded players' mails and contacts.
void load(sqlite3* db, std::vector<ServerPlayer>& players);

}  // namespace MailTables
