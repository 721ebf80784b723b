/*
 * Fills the bits below the highest of x - 1: 5 gives 4, 7, then 8.
 */
#include "core/math/ccUtils.h"

uint32_t ccNextPOT(uint32_t x)
{
    x = x - 1;
    x = x | (x >> 1);
    x = x | (x >> 2);
    x = x | (x >> 4);
    x = x | (x >> 8);
    x = x | (x >> 16);
    return x + 1;
}
