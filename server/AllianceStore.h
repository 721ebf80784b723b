#pragma once

#include <sqlite3.h>

#include "ServerAlliances.h"

// The alliances in the store's database: saved whole in one transaction after each change, so a
// server killed mid-request comes back with the last finished change.
class AllianceStore
{
public:
    static const char* const kSchema;

    // False when the database is missing or the save could not be written.
    static bool save(sqlite3* db, const ServerAlliances& alliances);
    // Replaces the alliances with those saved.
    static void load(sqlite3* db, ServerAlliances& alliances);
};
