#pragma once

#include <cstdint>

// Smallest power of two >= x; 0 for 0 and for values above 2^31 (32-bit wrap-around).
uint32_t ccNextPOT(uint32_t x);
