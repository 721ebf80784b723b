/*
 * Checks rounding up to a power of two: 0 and exact powers stay as they are, and inputs above
 * 0x80000000 give 0 because the next power needs 33 bits.
 */
#include <gtest/gtest.h>

#include "core/math/ccUtils.h"

TEST(ccUtilsTest, NextPowerOfTwo)
{
    struct Case
    {
        uint32_t in, out;
    };
    const Case cases[] = {
        {0, 0},
        {1, 1},
        {2, 2},
        {3, 4},
        {64, 64},
        {65, 128},
        {1000, 1024},
        {0x80000000u, 0x80000000u},
        {0x7FFFFFFFu, 0x80000000u},
        {0x80000001u, 0},
        {0xFFFFFFFFu, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ccNextPOT(c.in), c.out) << c.in;
}
