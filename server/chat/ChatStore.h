#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "wire/WireFrames.h"

// The chat's latest lines of each channel in the store's database, written in the store's
// transaction as they are said, so that a restarted server shows a channel what was said in it.
class ChatStore
{
public:
    using Lines = std::map<int32_t, std::vector<WireBytes>>;

    static const char* const kSchema;

    // Keeps a line said in the channel, and of the channel's lines the `kept` latest only.
    static bool add(sqlite3* db, int32_t channel, const WireBytes& line, size_t kept);
    // Forgets the channel's lines.
    static bool drop(sqlite3* db, int32_t channel);
    // Replaces every saved line with these.
    static bool saveAll(sqlite3* db, const Lines& lines);
    // Every channel's saved lines, oldest first, the `kept` latest of each. What could not be read
    // (the first bad row named); empty when every row was read whole.
    static std::string load(sqlite3* db, Lines& lines, size_t kept);
};
