#pragma once

#include <sqlite3.h>

#include <string>

#include "city/ServerWonder.h"

// Who holds the wonder, in the store's database: saved whole in the store's transaction after
// each change, like the alliances.
class WonderStore
{
public:
    static const char* const kSchema;

    // Inside the caller's transaction; false when the save could not be written.
    static bool save(sqlite3* db, const ServerWonder& wonder);
    // Puts the saved hold into the wonder; a file that holds none leaves it vacant. What could not
    // be read (the first bad row named); empty when every row was read whole.
    static std::string load(sqlite3* db, ServerWonder& wonder);
};
