#pragma once

#include <cstdint>

#include "wire/WireFields.h"

// The player's gold as one property update carries it: the gold's property id and an int32.
inline WireFields goldPropertyUpdate(int32_t gold)
{
    return WireFields().int32(800000).int32(gold);
}
