#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/model/ModelTestSupport.h"

// Map, army and troop records as the server sends them, for the message tests.
namespace MapWire {

// Another player's short summary: id, wonder title, name, extra text, gold charged, city row
// and column, then the hero's id, level and captured flag.
inline Wire summary(int64_t id, const std::string& name)
{
    return Wire().i64(id).i32(0).str(name).str("").i32(0).i32(1).i32(2).i32(0).i32(0).i32(0);
}

inline Wire lair(int32_t row, int32_t column)
{
    return Wire().i32(2).i32(row).i32(column).i32(2).i32(1).i32(0);
}

inline Wire resource(int32_t row, int32_t column)
{
    return Wire().i32(1).i32(row).i32(column).i32(3).i32(800001).i64(9000);
}

inline Wire camp(int32_t row, int32_t column)
{
    return Wire().i32(3).i32(row).i32(column).i32(1).add(summary(42, "Me")).i32(77);
}

inline Wire city(int32_t row, int32_t column)
{
    return Wire().i32(0).i32(row).i32(column).i32(4).add(summary(7, "Alice")).i64(60000).i64(0);
}

// A march order of a player towards a cell, 102 s long, 500 ms under way.
inline Wire march(int32_t orderId, int64_t ownerId, int32_t row, int32_t column)
{
    Wire wire;
    wire.i32(3).i32(orderId).i64(101500).i64(102000).i32(0);
    wire.i32(2).i32(0).i32(0).i32(row).i32(column);
    wire.i64(0).i64(1000).i64(100000).i64(1000).i32(1).i64(0).i32(-1);
    return wire.add(summary(ownerId, "Owner"));
}

// A troop holding: troop id, count, wounded, the third count.
inline Wire troop(int32_t id, int32_t count, int32_t wounded = 0, int32_t other = 0)
{
    return Wire().i32(id).i32(count).i32(wounded).i32(other);
}

// The troop choices of a march request: count, then id and count each.
inline Wire troopList(const std::vector<std::pair<int32_t, int32_t>>& entries)
{
    Wire wire;
    wire.i32(static_cast<int32_t>(entries.size()));
    for (const auto& [id, count] : entries) wire.i32(id).i32(count);
    return wire;
}

// A gold property update.
inline Wire gold(int32_t value)
{
    return Wire().i32(800000).i32(value);
}

}  // namespace MapWire
