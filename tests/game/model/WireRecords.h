#pragma once

#include <cstdint>
#include <string>

#include "game/model/ModelTestSupport.h"

// Records that many replies and pushes carry, in their wire form.
namespace wire {

// A property update that sets the gold.
inline Wire goldUpdate(int32_t gold)
{
    return Wire().i32(800000).i32(gold);
}

// A notice group of one resource notice that sets the gold.
inline Wire goldNotice(int64_t change, int32_t gold)
{
    return Wire().i32(1).i32(0).i64(change).add(goldUpdate(gold));
}

// A short player summary: id, wonder title, name, text, gold charged, city row and column, hero.
inline Wire summary(const std::string& name)
{
    return Wire().i64(43).i32(-1).str(name).str("").i32(0).i32(1).i32(2).i32(7).i32(3).i32(0);
}

// A full building order record: type, id, remaining and total ms, help asked, building, level.
inline Wire buildingOrder(int32_t id, int64_t remaining, int32_t building, int32_t level)
{
    return Wire().i32(0).i32(id).i64(remaining).i64(remaining * 2).i32(0).i32(building).i32(level);
}

}  // namespace wire
