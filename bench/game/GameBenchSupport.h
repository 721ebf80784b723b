#pragma once

// What the game's benchmarks share: an independent big-endian writer, a player record of a
// grown city, the data tables the readers look into, and a receive buffer of given bytes.
#include <cstdint>
#include <string>
#include <vector>

class MISocketBuffer;

namespace GameBench {

using Bytes = std::vector<uint8_t>;

struct Writer
{
    // Room from the start: growing from nothing, g++ 12 at -O2 takes the first push for a write
    // past an empty buffer (-Wstringop-overflow).
    Writer() { bytes.reserve(64); }
    Bytes bytes;
    Writer& i32(int32_t v)
    {
        for (int s = 24; s >= 0; s -= 8) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> s));
        return *this;
    }
    Writer& i64(int64_t v)
    {
        for (int s = 56; s >= 0; s -= 8) bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> s));
        return *this;
    }
    Writer& str(const std::string& t)
    {
        i32(static_cast<int32_t>(t.size()));
        bytes.insert(bytes.end(), t.begin(), t.end());
        return *this;
    }
    Writer& add(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

// Hundreds of items, orders and buildings, as a grown city has them.
Bytes realisticRecord();

// Loads, once per process, the sample bundle's tables that the player record refers to.
void loadTables();

// A receive buffer holding the bytes; one reference for the caller.
MISocketBuffer* bufferOf(const Bytes& bytes);

// The game's facade with its push decoder, as the launch installs them, for the benchmarks that
// build screens (the widgets read its fonts and sounds, the layers its resource lists); purged at
// the end of the scope unless one was already there.
class ScopedFacade
{
public:
    ScopedFacade();
    ~ScopedFacade();
    ScopedFacade(const ScopedFacade&) = delete;
    ScopedFacade& operator=(const ScopedFacade&) = delete;

private:
    bool m_owned;
};

}  // namespace GameBench
